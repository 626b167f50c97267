#pragma once

#include <vector>

#include "platform/deadline.h"
#include "platform/key.h"
#include "platform/keyboard.h"

namespace lablox {

class Screen;

// What a machine is connected to: a real terminal, or the headless test machine. The PC
// semantics (screen cells, type-ahead, tone queue, ...) live in the services; a backend only
// moves input in, frames out and keeps the clock.
class Backend {
 public:
  virtual ~Backend() = default;

  // The machine's clock, in seconds from an arbitrary start.
  virtual double Now() = 0;

  // Takes in pending input without waiting, as DOS keys in the order they were pressed.
  virtual void Poll(std::vector<Key>& keys) = 0;

  // Sleeps until input may be waiting or the clock reaches the deadline (kForever: no
  // deadline). Never busy-waits.
  virtual void WaitUntil(double deadline) = 0;

  // Shows the screen as it now stands. A paced frame waits for its turn (no more than 60 a
  // second), so that each step of an animation is seen; any other goes at once.
  virtual void Present(const Screen& screen, bool paced) = 0;

  // The earliest time the next frame may go, keeping to 60 a second.
  virtual double NextFrameAt() { return 0; }

  // Whether the display starts in 80 x 25 monochrome mode.
  virtual bool StartsMonochrome() const = 0;

  // The lock keys' states, as far as the terminal or console tells them.
  virtual LockKeys ReadLockKeys() { return {}; }
};

}  // namespace lablox
