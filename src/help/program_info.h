#pragma once

#include "shell/program.h"

namespace lablox {

// The program-information screen; it ends in ReturnToMenu.
Next ProgramInfoScreen(Program& p);

}  // namespace lablox
