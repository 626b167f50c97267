#pragma once

#include <stdexcept>

#include "platform/backend.h"

namespace lablox {

// The machine of a list run: no screen to show, no keys to read, and a clock of its own
// that any wait simply moves on, so nothing is paced for a screen nobody sees. Nothing in
// a list run waits for a key; one that did would wait for ever, and is refused instead.
class ScreenlessBackend : public Backend {
 public:
  double Now() override { return now_; }
  void Poll(std::vector<Key>& /*keys*/) override {}
  void WaitUntil(double deadline) override {
    if (deadline == kForever) throw std::logic_error("a list run waited for a key");
    if (deadline > now_) now_ = deadline;
  }
  void Present(const Screen& /*screen*/, bool /*paced*/) override {}
  bool StartsMonochrome() const override { return false; }

 private:
  double now_ = 0;
};

}  // namespace lablox
