#include "entry/edit_line.h"

namespace lablox {

// Not built yet.
void EditLine(Program& p, std::string&) {
  p.s.EditExit = 0;
}
void ErrorTone(Program& p) {
  p.m.speaker().Play("L16O3EC");
}

}  // namespace lablox
