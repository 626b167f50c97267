#pragma once

#include <string>

#include "shell/program.h"

namespace lablox {

// Edits one text field in place: FieldWidth cells from the cursor, in TextFg on TextBg,
// with ForceUpper and DigitsOnly; sets EditExit (0 forward, 1 back, 2 Esc).
void EditLine(Program& p, std::string& text);

// The refusal tune, played whatever SoundOn says.
void ErrorTone(Program& p);

}  // namespace lablox
