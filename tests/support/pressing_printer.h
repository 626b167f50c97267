#pragma once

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

  PrinterStatus Write(std::span<const std::uint8_t> bytes) override {
    if (!trigger_.empty() && std::string(bytes.begin(), bytes.end()) == trigger_) {
      ++triggered_;
      for (const Key& k : keys_) backend_.AddKey(k, backend_.Now());
    }
    return CapturePrinter::Write(bytes);
  }

 private:
  HeadlessBackend& backend_;
  std::string trigger_;
  std::vector<Key> keys_;
  int triggered_ = 0;
};

}  // namespace lablox::test
