#pragma once

#include <span>
#include <string>

#include "shell/program.h"

namespace lablox {

// Draws items 1 to N of the list (element 0 is never shown) in a double-line box whose
// top-left corner is the cursor, MenuWidth columns inside, in TextFg on TextBg, and lets
// the user move the highlight with Up, Down, Home and End. MenuChoice is the item on which
// Enter was pressed, or 0 for Esc.
void MenuBox(Program& p, std::span<const std::string> items, int& MenuChoice);

}  // namespace lablox
