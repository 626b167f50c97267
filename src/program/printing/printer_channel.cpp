#include "program/printing/printer_channel.h"

#include <string>
#include <vector>

namespace lablox {

namespace {

constexpr int kPrinterWidth = 80;

// The bytes of one output step as the channel sends them. The count after a part of them
// (a step the printer takes only in part) is found by making the step again up to there,
// so a whole step, the usual case, keeps no count per byte.
class StepBytes {
 public:
  StepBytes(int column, std::size_t stop_at = std::string::npos)
      : column_(column), column_at_stop_(column), stop_at_(stop_at) {}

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
  int column() const { return column_; }
  // The count that stood once stop_at bytes had gone.
  int column_at_stop() const { return column_at_stop_; }

 private:
  void Emit(char byte) {
    // The CR of a line end leaves the count as it was until its LF has gone too.
    bytes_ += byte;
    if (bytes_.size() == stop_at_) column_at_stop_ = column_;
  }

  int column_;
  int column_at_stop_;
  std::size_t stop_at_;
  bool after_cr_ = false;
  std::string bytes_;
};

StepBytes MakeStep(int column, std::initializer_list<std::string_view> items, bool line_end,
                   std::size_t stop_at = std::string::npos) {
  StepBytes step(column, stop_at);
  for (std::string_view item : items) step.Item(item);
  if (line_end) step.EndLine();
  return step;
}

}  // namespace

bool OutputStep(Program& p, std::initializer_list<std::string_view> items, bool line_end) {
  const int before = p.s.PrinterColumn;
  const StepBytes step = MakeStep(before, items, line_end);
  // One write for the whole step: function keys run before or after it, never inside.
  std::size_t sent = 0;
  const bool ok = p.m.printer().Send(step.bytes(), sent) == PrinterStatus::kOk;
  p.s.PrinterColumn = ok          ? step.column()
                      : sent == 0 ? before
                                  : MakeStep(before, items, line_end, sent).column_at_stop();
  return ok;
}

}  // namespace lablox
