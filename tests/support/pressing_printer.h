#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/headless/capture_printer.h"
#include "platform/headless/headless_backend.h"

namespace lablox::test {

// A captured printer at which keys are pressed while it takes one given byte sequence,
// as a user would while a slow printer holds the program inside a write. The keys come
// in at the machine's next step boundary (or later, as each press says).
class PressingPrinter : public CapturePrinter {
 public:
  explicit PressingPrinter(HeadlessBackend& backend) : backend_(backend) {}

  // A key pressed some seconds after the sequence went out (0: at once).
  struct Press {
    Key key;
    double after = 0;
  };

  // Only the sequence's first appearance presses the keys.
  void PressWhileWriting(std::string bytes, std::vector<Press> presses) {
    trigger_ = std::move(bytes);
    presses_ = std::move(presses);
  }
  void PressWhileWriting(std::string bytes, const std::vector<Key>& keys) {
    std::vector<Press> presses;
    for (const Key& k : keys) presses.push_back({k, 0});
    PressWhileWriting(std::move(bytes), std::move(presses));
  }
  int Triggered() const { return triggered_; }

  // The keys are pressed when the sequence has gone out, whether it comes in one write,
  // inside a longer one, or byte by byte.
  PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) override {
    const PrinterStatus status = CapturePrinter::Take(bytes, accepted);
    if (trigger_.empty()) return status;
    seen_.append(bytes.begin(), bytes.begin() + static_cast<long>(accepted));
    if (seen_.find(trigger_) != std::string::npos) {
      if (++triggered_ == 1) {
        for (const Press& press : presses_)
          backend_.AddKey(press.key, backend_.Now() + press.after);
      }
      seen_.clear();
    }
    // Keep what could be the start of the sequence.
    if (seen_.size() >= trigger_.size()) {
      seen_.erase(0, seen_.size() - trigger_.size() + 1);
    }
    return status;
  }

 private:
  HeadlessBackend& backend_;
  std::string trigger_;
  std::vector<Press> presses_;
  std::string seen_;  // the last bytes written, as long as the trigger
  int triggered_ = 0;
};

}  // namespace lablox::test
