#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "steps.h"

namespace lablox {

enum class PrinterStatus { kOk, kNotReady, kOutOfPaper, kIoError, kTimedOut };

// Where the printer's bytes go: a file, a device, a capture.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends the bytes in order; on a failure the rest are not sent.
  virtual PrinterStatus Write(std::span<const std::uint8_t> bytes) = 0;
};

// The first parallel port as the program sees it: each send is one step.
class Printer {
 public:
  Printer(Steps& steps, PrinterPort& port) : steps_(steps), port_(port) {}

  PrinterStatus Send(std::span<const std::uint8_t> bytes) {
    return steps_.Run([&] { return port_.Write(bytes); });
  }
  PrinterStatus Send(std::string_view bytes) {
    return Send(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  }

 private:
  Steps& steps_;
  PrinterPort& port_;
};

}  // namespace lablox
