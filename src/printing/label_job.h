#pragma once

#include "shell/program.h"

namespace lablox {

// The printer set-up for the chosen label size, leading on to the addressee form.
Next StartLabelJob(Program& p);

// Initialise, 1/8 inch spacing, page length FormLength.
void SetUpPrinter(Program& p);

}  // namespace lablox
