#pragma once

#include "program/program.h"

namespace lablox {

// Initialise, 1/8 inch spacing, page length FormLength.
void SetUpPrinter(Program& p);

// The printer initialised again as the program ends, for whatever prints next.
void ResetPrinter(Program& p);

}  // namespace lablox
