// The way back to the menu: the panel wiped upward, waiting keys dropped.
#include "program/screen/colour_numbers.h"
#include "program/screen/panel.h"
#include "program/stages.h"

namespace lablox {

Next ReturnToMenu(Program& p) {
  WipePanelUp(p.m, 32);
  p.m.FlushKeys();
  p.m.screen().Colour(kBlack, kCyan);
  return Next{&MenuLoop};
}

}  // namespace lablox
