#pragma once

#include <string_view>

#include "shell/program.h"

namespace lablox {

// Edits a number in a calculator-style field: FieldWidth cells for the whole part, with
// DecimalPlaces after the point; sets EditExit.
void EditNumber(Program& p, double& value);

// The number a field shows: leading blanks, an optional "-", digits, optionally "." and more
// digits; reading stops at the first character that does not fit, and no digits give 0.
double ReadFieldNumber(std::string_view field);

}  // namespace lablox
