#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/headless/capture_printer.h"
#include "platform/headless/headless_backend.h"

namespace lablox::test {

// A captured printer at which keys are pressed while it takes one given byte sequence,
// as a user would while a slow printer holds the program inside a write. The keys come
// in at the machine's next step boundary.
class PressingPrinter : public CapturePrinter {
 public:
  explicit PressingPrinter(HeadlessBackend& backend) : backend_(backend) {}

  void PressWhileWriting(std::string bytes, std::vector<Key> keys) {
    trigger_ = std::move(bytes);
    keys_ = std::move(keys);
  }
  int Triggered() const { return triggered_; }

  // The keys are pressed as the last byte of the sequence goes out, whether the sequence
  // comes in one write or byte by byte.
  PrinterStatus Write(std::span<const std::uint8_t> bytes) override {
    const PrinterStatus status = CapturePrinter::Write(bytes);
    seen_.append(bytes.begin(), bytes.end());
    if (!trigger_.empty() && seen_.ends_with(trigger_)) {
      ++triggered_;
      for (const Key& k : keys_) backend_.AddKey(k, backend_.Now());
    }
    if (seen_.size() > trigger_.size()) seen_.erase(0, seen_.size() - trigger_.size());
    return status;
  }

 private:
  HeadlessBackend& backend_;
  std::string trigger_;
  std::vector<Key> keys_;
  std::string seen_;  // the last bytes written, as long as the trigger
  int triggered_ = 0;
};

}  // namespace lablox::test
