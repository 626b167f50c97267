#pragma once

#include "program/program.h"

namespace lablox {

// F6 and F7: switch the setting, send its code, show its status field.
void ToggleBold(Program& p);
void ToggleDoubleStrike(Program& p);

}  // namespace lablox
