#pragma once

#include "shell/program.h"

namespace lablox {

// After a run: more labels of this address, or a different address? Leads to the print
// stage, the addressee form (with the address, or empty), the closing credits, or with
// Esc the menu.
Next AskContinue(Program& p);

}  // namespace lablox
