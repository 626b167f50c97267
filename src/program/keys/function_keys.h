#pragma once

#include "program/program.h"

namespace lablox {

using KeyHandler = void (*)(Program&);

// Attaches a handler to function key n (1-10) and makes the binding live. The handler runs
// under the cursor rule: the cursor's row, column and visibility are put back as found.
void ArmFunctionKey(Program& p, int n, KeyHandler handler);

// F2 to F10, on every pass of MenuLoop.
void SetUpFunctionKeys(Program& p);

// F2 and F5.
void RefreshStatus(Program& p);
void ToggleSound(Program& p);

}  // namespace lablox
