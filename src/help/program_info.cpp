#include "help/program_info.h"

#include "shell/main_flow.h"

namespace lablox {

// The information pages are not drawn yet: the screen closes at once.
Next ProgramInfoScreen(Program& p) {
  return ReturnToMenu(p);
}

}  // namespace lablox
