#pragma once

#include "program/program.h"

namespace lablox {

// Waits for a key other than Esc and leaves it in LastKey; Esc enters MenuLoop afresh.
void WaitKey(Program& p);

// Called before every keyboard poll of the editors: tracks the lock keys and leaves the
// cursor where it was and the colours at TextFg on TextBg.
void PollLockKeys(Program& p);

}  // namespace lablox
