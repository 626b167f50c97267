#include "screen/panel.h"

#include "screen/screen_blocks.h"

namespace lablox {

namespace {

constexpr int kPanelRows = kPanel.bottom - kPanel.top + 1;

void Wipe(Machine& m, int lines, int attr) {
  for (int step = 0; step < kPanelRows; ++step) {
    ScrollWindow(m, kPanel.top, kPanel.left, kPanel.bottom, kPanel.right, lines, attr);
  }
}

}  // namespace

void WipePanelDown(Machine& m, int attr) {
  Wipe(m, ScrollDownBy(1), attr);
}

void WipePanelUp(Machine& m, int attr) {
  Wipe(m, 1, attr);
}

}  // namespace lablox
