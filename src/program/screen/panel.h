#pragma once

#include "platform/machine.h"

namespace lablox {

// The main panel every screen draws in: rows 3 to 19, columns 11 to 71.
struct PanelRect {
  int top, left, bottom, right;
};
inline constexpr PanelRect kPanel{3, 11, 19, 71};

// ScrollWindow's line count for a scroll down by n lines (up takes n itself).
constexpr int ScrollDownBy(int n) {
  return 256 + n;
}

// PaintBox over a rectangle.
void PaintBox(Machine& m, const PanelRect& r, int attr);

// One ScrollWindow step over the whole panel.
void ScrollPanel(Machine& m, int lines, int attr);

// One step of a slide to the right: the panel but its last column moves one column right,
// and the first column is left blank.
void SlidePanelRight(Machine& m);

// The panel wiped one line a step for its 17 rows, the opened lines in attr: down, the old
// screen pushed out at the bottom, or up, out at the top.
void WipePanelDown(Machine& m, int attr);
void WipePanelUp(Machine& m, int attr);

}  // namespace lablox
