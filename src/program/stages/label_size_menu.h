#pragma once

#include "program/program.h"

namespace lablox {

// The main menu: leaves MenuChoice in 1 to 4, or on Esc ends the program through the
// closing credits.
void LabelSizeMenu(Program& p);

}  // namespace lablox
