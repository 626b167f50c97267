#pragma once

#include <string>

#include "platform/devices/printer_stall.h"
#include "platform/printer.h"

namespace lablox {

// The printer as a path: a file is appended to; a character device (a parallel or USB
// printer) or a FIFO is written without blocking, giving up after the printer timeout.
// The target is opened when first needed and again after a failure.
//
// A device that has timed out counts as stalled: until it takes bytes again or the port is
// rearmed, each step is offered once without waiting and dropped if nothing goes, so a
// stuck printer costs one timeout rather than one per step.
class PathPrinterPort : public PrinterPort {
 public:
  PathPrinterPort(std::string path, double timeout_seconds);
  ~PathPrinterPort() override;
  PathPrinterPort(const PathPrinterPort&) = delete;
  PathPrinterPort& operator=(const PathPrinterPort&) = delete;

  PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) override;
  void Rearm() override { stall_.Rearm(); }

 private:
  PrinterStatus Open();
  PrinterStatus Refused(PrinterStatus status, bool reopen);
  void Close();

  std::string path_;
  PrinterStall stall_;
  int fd_ = -1;
  bool ordinary_file_ = false;
};

}  // namespace lablox
