#include "help/closing_credits.h"

namespace lablox {

// The credits screen is not drawn yet: the program ends here, cleanly.
void ClosingCredits(Program& p) {
  p.m.environment().End(0);
}

}  // namespace lablox
