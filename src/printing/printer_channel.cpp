#include "printing/printer_channel.h"

#include <string>
#include <vector>

namespace lablox {

namespace {

constexpr int kPrinterWidth = 80;

// The bytes of one output step as the channel sends them, with the count that stands after
// each byte has gone, so that a step the printer takes only in part leaves the right count.
class StepBytes {
 public:
  explicit StepBytes(int column) : column_(column) {}

  // The printer's line end. The count starts again only when both bytes have gone.
  void EndLine() {
    Emit('\r');
    column_ = 0;
    Emit('\n');
  }

  // One byte, counted; at the width the channel ends the line by itself. A CR LF inside a
  // text is a line end too.
  void Put(char byte) {
    // A line end the printer refused at the width is owed before anything else.
    if (column_ >= kPrinterWidth) EndLine();
    const bool line_end = byte == '\n' && after_cr_;
    after_cr_ = byte == '\r';
    column_ = line_end ? 0 : column_ + 1;
    Emit(byte);
    if (column_ >= kPrinterWidth) EndLine();
  }

  // A text item that would run past the width starts on a new line, when it fits on one.
  void Item(std::string_view item) {
    const auto width = static_cast<std::size_t>(kPrinterWidth);
    if (item.size() <= width && static_cast<std::size_t>(column_) + item.size() > width) {
      EndLine();
    }
    for (char byte : item) Put(byte);
  }

  const std::string& bytes() const { return bytes_; }
  int ColumnAfter(std::size_t sent, int before) const {
    return sent == 0 ? before : columns_[sent - 1];
  }

 private:
  void Emit(char byte) {
    // The CR of a line end leaves the count as it was until its LF has gone too.
    bytes_ += byte;
    columns_.push_back(column_);
  }

  int column_;
  bool after_cr_ = false;
  std::string bytes_;
  std::vector<int> columns_;
};

}  // namespace

bool OutputStep(Program& p, std::initializer_list<std::string_view> items, bool line_end) {
  const int before = p.s.PrinterColumn;
  StepBytes step(before);
  for (std::string_view item : items) step.Item(item);
  if (line_end) step.EndLine();
  // One write for the whole step: function keys run before or after it, never inside.
  std::size_t sent = 0;
  const bool ok = p.m.printer().Send(step.bytes(), sent) == PrinterStatus::kOk;
  p.s.PrinterColumn =
      ok ? step.ColumnAfter(step.bytes().size(), before) : step.ColumnAfter(sent, before);
  return ok;
}

}  // namespace lablox
