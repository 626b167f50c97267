#pragma once

#include "shell/program.h"

namespace lablox {

// Edits a number in a calculator-style field: FieldWidth cells for the whole part, with
// DecimalPlaces after the point; sets EditExit.
void EditNumber(Program& p, double& value);

}  // namespace lablox
