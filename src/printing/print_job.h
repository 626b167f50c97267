#pragma once

#include "shell/program.h"

namespace lablox {

// The print stage: return address, quantity, alignment, the labels, the continue prompts.
Next RunPrintJob(Program& p);

}  // namespace lablox
