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

  // Sends the bytes in order; on a failure the rest are not sent, and accepted tells how
  // many the printer took before it failed.
  virtual PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) = 0;

  PrinterStatus Write(std::span<const std::uint8_t> bytes) {
    std::size_t accepted = 0;
    return Take(bytes, accepted);
  }
};

// The first parallel port as the program sees it: each send is one step.
class Printer {
 public:
  Printer(Steps& steps, PrinterPort& port) : steps_(steps), port_(port) {}

  PrinterStatus Send(std::span<const std::uint8_t> bytes) {
    std::size_t accepted = 0;
    return Send(bytes, accepted);
  }
  PrinterStatus Send(std::span<const std::uint8_t> bytes, std::size_t& accepted) {
    accepted = 0;
    return steps_.Run([&] { return port_.Take(bytes, accepted); });
  }
  PrinterStatus Send(std::string_view bytes) {
    return Send(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  }
  PrinterStatus Send(std::string_view bytes, std::size_t& accepted) {
    return Send(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                accepted);
  }

 private:
  Steps& steps_;
  PrinterPort& port_;
};

}  // namespace lablox
