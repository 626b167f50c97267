#pragma once

#include "program/program.h"

namespace lablox {

// The quantity screen: asks until LabelQuantity is 1 to 99 (LabelsPrinted then 0) and
// returns true; false on Esc, when the addressee form is next.
bool AskQuantity(Program& p);

}  // namespace lablox
