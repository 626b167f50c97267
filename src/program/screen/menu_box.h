#pragma once

#include <span>
#include <string>

#include "program/program.h"

namespace lablox {

// How a menu box looks: its items in fg on bg (the highlight the other way round), width
// columns inside the box.
struct MenuStyle {
  int fg = 7;
  int bg = 0;
  int width = 29;
};

// Draws items 1 to N of the list (element 0 is never shown) in a double-line box whose
// top-left corner is the cursor, in the style's colours, which become the screen's text
// colours (TextFg on TextBg, as the function keys put them back), and lets the user move
// the highlight with Up, Down, Home and End. MenuChoice is the item on which Enter was
// pressed, or 0 for Esc.
void MenuBox(Program& p, std::span<const std::string> items, int& MenuChoice,
             const MenuStyle& style);

}  // namespace lablox
