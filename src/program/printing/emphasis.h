#pragma once

#include "program/program.h"

namespace lablox {

// The bold and double-strike codes for the current settings, sent before every label.
void SendEmphasisCodes(Program& p);

// F6 and F7: switch the setting, send its code, show its status field.
void ToggleBold(Program& p);
void ToggleDoubleStrike(Program& p);

}  // namespace lablox
