#include "help/help_screen.h"

namespace lablox {

// Not built yet.
void HelpKeyHandler(Program&) {}

}  // namespace lablox
