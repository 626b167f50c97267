#pragma once

#include "platform/monotonic.h"

namespace lablox {

// The printer timeout of a port, and whether the printer has stalled. The timeout counts
// from the last byte the printer took, so a printer that keeps taking bytes, however slowly,
// is waited for as long as it does. Once a wait has timed out, later steps are offered once
// without waiting, until the printer takes bytes again (the rest of that step then gets the
// usual wait) or the port is rearmed. So a stuck printer costs one timeout, not one a step.
class PrinterStall {
 public:
  explicit PrinterStall(double timeout_seconds) : timeout_(timeout_seconds) {}

  // When a step that starts now gives up.
  double StepDeadline() const { return MonotonicSeconds() + (stalled_ ? 0 : timeout_); }
  // The printer took bytes: the wait goes on, the timeout counted from now.
  void Took(double& deadline) {
    stalled_ = false;
    deadline = MonotonicSeconds() + timeout_;
  }
  void TimedOut() { stalled_ = true; }
  void Rearm() { stalled_ = false; }

 private:
  double timeout_;
  bool stalled_ = false;
};

}  // namespace lablox
