#include "entry/wait_key.h"

namespace lablox {

// Not built yet.
void WaitKey(Program& p) {
  p.s.LastKey = p.m.ReadKey().Text();
}
void PollLockKeys(Program&) {}

}  // namespace lablox
