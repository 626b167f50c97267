#include "entry/edit_number.h"

namespace lablox {

// Not built yet.
void EditNumber(Program& p, double&) {
  p.s.EditExit = 0;
}

}  // namespace lablox
