#pragma once

#include "shell/program.h"

namespace lablox {

// The main menu: leaves MenuChoice in 1 to 4, or on Esc ends the program through the
// closing credits.
void LabelSizeMenu(Program& p);

}  // namespace lablox
