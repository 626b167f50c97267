#include "platform/printer.h"

namespace lablox {

std::string_view StatusText(PrinterStatus status) {
  switch (status) {
    case PrinterStatus::kOk:
      return "ready";
    case PrinterStatus::kNotReady:
      return "not ready";
    case PrinterStatus::kOutOfPaper:
      return "out of paper";
    case PrinterStatus::kIoError:
      return "I/O error";
    case PrinterStatus::kTimedOut:
      return "timed out";
  }
  return "unknown";
}

}  // namespace lablox
