#pragma once

#include "shell/program.h"

namespace lablox {

// Initialise, 1/8 inch spacing, page length FormLength.
void SetUpPrinter(Program& p);

}  // namespace lablox
