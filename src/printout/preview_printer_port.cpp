#include "printout/preview_printer_port.h"

namespace lablox {

PrinterStatus PreviewPrinterPort::Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) {
  const PrinterStatus status = raw_->Take(bytes, accepted);
  // Only what reached the file is shown; the preview's own trouble is not the printer's.
  preview_.Give(bytes.first(accepted));
  return status;
}

long PreviewPrinterPort::EndRun(std::string_view addressee) {
  preview_.Flush();
  return raw_->EndRun(addressee);
}

void PreviewPrinterPort::Finish() {
  preview_.Finish();
  raw_->Finish();
}

}  // namespace lablox
