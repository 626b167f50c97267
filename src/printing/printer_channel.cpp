#include "printing/printer_channel.h"

namespace lablox {

namespace {

constexpr int kPrinterWidth = 80;

// The printer's line end. The count starts again only when both bytes have gone.
bool EndLine(Program& p) {
  if (p.m.printer().Send("\r\n") != PrinterStatus::kOk) return false;
  p.s.PrinterColumn = 0;
  return true;
}

// One byte, counted; the channel ends the line by itself when the count reaches the width.
// A CR LF inside a text is a line end too.
bool Put(Program& p, char byte, bool after_cr) {
  // A line end the printer refused at the width is owed before anything else.
  if (p.s.PrinterColumn >= kPrinterWidth && !EndLine(p)) return false;
  if (p.m.printer().Send(std::string_view(&byte, 1)) != PrinterStatus::kOk) return false;
  if (byte == '\n' && after_cr) {
    p.s.PrinterColumn = 0;
    return true;
  }
  ++p.s.PrinterColumn;
  return p.s.PrinterColumn < kPrinterWidth || EndLine(p);
}

}  // namespace

bool OutputStep(Program& p, std::initializer_list<std::string_view> items, bool line_end) {
  // One step: function keys run before or after it, never between its bytes.
  return p.m.Step([&] {
    bool after_cr = false;
    for (std::string_view item : items) {
      const auto width = static_cast<std::size_t>(kPrinterWidth);
      const auto column = static_cast<std::size_t>(p.s.PrinterColumn);
      if (item.size() <= width && column + item.size() > width && !EndLine(p)) return false;
      for (char byte : item) {
        if (!Put(p, byte, after_cr)) return false;
        after_cr = byte == '\r';
      }
    }
    return !line_end || EndLine(p);
  });
}

}  // namespace lablox
