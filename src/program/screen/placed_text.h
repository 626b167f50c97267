#pragma once

#include <span>
#include <string_view>

#include "platform/screen.h"

namespace lablox {

// A line of text at its place on the screen.
struct Placed {
  int row;
  int col;
  std::string_view text;
};

// Prints each line at its place, each ending with a line break, in the current colours.
inline void PrintLines(Screen& screen, std::span<const Placed> lines) {
  for (const Placed& line : lines) {
    screen.Locate(line.row, line.col);
    screen.Print(line.text, true);
  }
}

}  // namespace lablox
