#pragma once

#include <string_view>

#include "program/entry/editor_protocol.h"
#include "program/program.h"

namespace lablox {

// Edits a number in a calculator-style field: FieldWidth cells for the whole part, with
// DecimalPlaces after the point. A FieldWidth of 0 is taken as 1, and the caller's options
// say so afterwards. The value read from the field is stored back however it is left.
EditExit EditNumber(Program& p, double& value, FieldOptions& field);

// The number a field shows: leading blanks, an optional "-", digits, optionally "." and more
// digits; reading stops at the first character that does not fit, and no digits give 0.
double ReadFieldNumber(std::string_view field);

}  // namespace lablox
