#pragma once

#include <string_view>

#include "shell/program.h"

namespace lablox {

// The addressee form; leads to ReturnToMenu or to the print stage.
Next AddresseeForm(Program& p);

// One prompt at (FieldRow, FieldCol) in the current colours and, for field k above 0, the
// field's text beside it in black on green.
void ShowFieldPrompt(Program& p, std::string_view prompt, int k);

}  // namespace lablox
