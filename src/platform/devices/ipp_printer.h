#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/devices/ipp_exchange.h"
#include "platform/printer.h"
#include "platform/printout/escp_printer.h"
#include "platform/printout/label_renderer.h"

namespace lablox {

// A CUPS queue or an IPP printer, which print jobs rather than take a stream.
struct IppTarget {
  enum class Format { kAsk, kRaw, kPdf } format = Format::kAsk;
  bool cups = false;
  std::string queue;  // cups: the queue, empty for the default destination
  std::string uri;    // ipp:// or ipps://
};

// The printer's bytes are gathered, and each print run goes as one job when it ends: its
// labels as PDF pages at their true size, made by the emulated Epson, on the matching
// media; or, to a printer that takes no PDF (a raw queue to a dot-matrix printer), the
// bytes themselves. A job that fails loses its run; the port goes on with the next one.
// With the look's sheet the pages are sheets of labels on the sheet's paper, each job on
// sheets of its own.
class IppPrinterPort : public PrinterPort {
 public:
  // The look is that of the pages it makes (--outline, --offset).
  IppPrinterPort(IppTarget target, double timeout, PrinterLimits limits = {}, PageLook look = {});
  PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) override;
  long EndRun(std::string_view addressee) override;
  std::string RefusalReason(PrinterStatus status) const override {
    return error_.empty() ? PrinterPort::RefusalReason(status) : error_;
  }
  std::string Where() const override;
  // Bytes sent after the last run (a feed at a prompt) go as a job of their own.
  void Finish() override;

 private:
  std::optional<std::string> Reach();
  std::optional<std::string> SendJob(std::string_view addressee);

  IppTarget target_;
  double timeout_;
  PrinterLimits limits_;
  PageLook look_;
  std::optional<IppAddress> address_;
  std::optional<IppPrinterFacts> facts_;
  std::string queue_name_;  // the queue the default destination turned out to be
  EscpPrinter printer_;
  std::vector<std::uint8_t> bytes_;  // since the last job
  long steps_ = 0;
  std::string error_;
  bool finished_ = false;
  // On sheets: those sent in jobs the printer took, and the labels on them scaled down.
  std::size_t sheets_ = 0;
  std::size_t scaled_ = 0;
};

// "LABLOX: NAME" for the addressee's name line (code page 437), trimmed; "LABLOX" alone
// for a blank one.
std::string JobTitle(std::string_view addressee);

}  // namespace lablox
