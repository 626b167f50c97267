#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/printer.h"

namespace lablox {

// A printer port that keeps every byte it accepts. It can be told to fail: every write,
// or after a number of further bytes.
class CapturePrinter : public PrinterPort {
 public:
  PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) override {
    ++writes_;
    accepted = 0;
    for (std::uint8_t b : bytes) {
      if (failure_ && accept_before_failure_ == 0) return *failure_;
      if (accept_before_failure_ > 0) --accept_before_failure_;
      bytes_.push_back(b);
      ++accepted;
    }
    return PrinterStatus::kOk;
  }

  void FailWith(PrinterStatus status, std::size_t after_bytes = 0) {
    failure_ = status;
    accept_before_failure_ = after_bytes;
  }
  void Heal() { failure_.reset(); }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  int writes() const { return writes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::optional<PrinterStatus> failure_;
  std::size_t accept_before_failure_ = 0;
  int writes_ = 0;
};

}  // namespace lablox
