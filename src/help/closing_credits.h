#pragma once

#include "shell/program.h"

namespace lablox {

// The closing sequence; it ends the program.
[[noreturn]] void ClosingCredits(Program& p);

}  // namespace lablox
