#pragma once

#include "shell/program.h"

namespace lablox {

// The printer set-up for the chosen label size, leading on to the addressee form.
Next StartLabelJob(Program& p);

}  // namespace lablox
