#pragma once

#include "shell/program.h"

namespace lablox {

// Start-up: settings, display, "Turn Your Printer ON" while the printer takes ESC O.
Next StartUp(Program& p);

// One pass of the main loop: panel, command-line switch, label-size menu, dispatch.
Next MenuLoop(Program& p);

// The upward wipe of the panel back to the menu, dropping waiting keys on the way.
Next ReturnToMenu(Program& p);

// The main panel and its shadow (attributes only).
void PaintFrame(Program& p);

}  // namespace lablox
