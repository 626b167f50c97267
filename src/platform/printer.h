#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/steps.h"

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

  // The user has acted: a printer that failed or stalled, or a lookup that failed, gets
  // one fresh full try at its next step. Until then a port may drop steps at once rather
  // than wait on a printer that has already let it down.
  virtual void Rearm() {}
};

// The first parallel port as the program sees it: each send is one step.
class Printer {
 public:
  // before_send runs ahead of each send, outside the step: the machine shows the screen
  // there, since a printer may take its time.
  Printer(Steps& steps, PrinterPort& port, std::function<void()> before_send = {})
      : steps_(steps), port_(port), before_send_(std::move(before_send)) {}

  PrinterStatus Send(std::span<const std::uint8_t> bytes) {
    std::size_t accepted = 0;
    return Send(bytes, accepted);
  }
  PrinterStatus Send(std::span<const std::uint8_t> bytes, std::size_t& accepted) {
    accepted = 0;
    if (before_send_ && !steps_.InsideStep()) before_send_();
    return steps_.Run([&] { return port_.Take(bytes, accepted); });
  }
  PrinterStatus Send(std::string_view bytes) {
    return Send(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  }
  PrinterStatus Send(std::string_view bytes, std::size_t& accepted) {
    return Send(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                accepted);
  }

  // See PrinterPort::Rearm. Not a step: nothing is sent.
  void Rearm() { port_.Rearm(); }

 private:
  Steps& steps_;
  PrinterPort& port_;
  std::function<void()> before_send_;
};

}  // namespace lablox
