#include "program/screen/panel.h"

#include "program/screen/screen_blocks.h"

namespace lablox {

namespace {

constexpr int kPanelRows = kPanel.bottom - kPanel.top + 1;

void Wipe(Machine& m, int lines, int attr) {
  for (int step = 0; step < kPanelRows; ++step) ScrollPanel(m, lines, attr);
}

}  // namespace

void PaintBox(Machine& m, const PanelRect& r, int attr) {
  PaintBox(m, r.top, r.left, r.bottom, r.right, attr);
}

void ScrollPanel(Machine& m, int lines, int attr) {
  ScrollWindow(m, kPanel.top, kPanel.left, kPanel.bottom, kPanel.right, lines, attr);
}

void SlidePanelRight(Machine& m) {
  RScroll(m, kPanel.top, kPanel.left, kPanel.bottom, kPanel.right - 1, 1);
}

void WipePanelDown(Machine& m, int attr) {
  Wipe(m, ScrollDownBy(1), attr);
}

void WipePanelUp(Machine& m, int attr) {
  Wipe(m, 1, attr);
}

}  // namespace lablox
