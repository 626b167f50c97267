#include "printing/printer_channel.h"

namespace lablox {

// Not built yet: no counting.
bool OutputStep(Program& p, std::initializer_list<std::string_view> items, bool line_end) {
  for (std::string_view item : items) {
    if (p.m.printer().Send(item) != PrinterStatus::kOk) return false;
  }
  return !line_end || p.m.printer().Send("\r\n") == PrinterStatus::kOk;
}

}  // namespace lablox
