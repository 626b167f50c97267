#include "program/printing/printer_channel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/printing/printer_codes.h"
#include "support/printing_pc.h"

namespace lablox::test {
namespace {

const std::string kCrLf = "\r\n";
const std::string kSpacing(codes::kEighteenthInchLines);

std::string Bytes(char c, std::size_t n) {
  return std::string(n, c);
}

struct ChannelCase {
  const char* name;
  int column_before;  // bytes already on the printer line
  std::vector<std::string> items;
  bool line_end;
  std::string sent;
  int column_after;
};

TEST(PrinterChannel, CountsBytesAndEndsLinesAtTheWidth) {
  const std::string a80 = Bytes('A', 80);
  const ChannelCase cases[] = {
      {"a line and its end", 0, {"Hello"}, true, "Hello" + kCrLf, 0},
      {"no line end", 0, {"Hello"}, false, "Hello", 5},
      {"a lone line end", 12, {}, true, kCrLf, 0},
      {"80 bytes end the line by themselves", 0, {a80}, false, a80 + kCrLf, 0},
      {"80 bytes and the step's own line end", 0, {a80}, true, a80 + kCrLf + kCrLf, 0},
      {"a text that would run past starts a new line",
       75,
       {"0123456789"},
       false,
       kCrLf + "0123456789",
       10},
      {"a text that fits exactly", 70, {"0123456789"}, false, "0123456789" + kCrLf, 0},
      {"each item is judged on its own", 70, {"01234", "56789"}, false, "0123456789" + kCrLf, 0},
      {"escape bytes count too", 78, {kSpacing}, false, kCrLf + kSpacing, 3},
      {"a text longer than the line is not moved",
       70,
       {Bytes('B', 100)},
       false,
       Bytes('B', 10) + kCrLf + Bytes('B', 80) + kCrLf + Bytes('B', 10),
       10},
      {"a CR LF inside a text is a line end", 40, {"AB\r\nCD"}, false, "AB\r\nCD", 2},
      {"a lone CR or LF is just a byte", 0, {"A\rB\nC"}, false, "A\rB\nC", 5},
  };
  for (const ChannelCase& c : cases) {
    PrintingPc pc;
    pc.s.PrinterColumn = c.column_before;
    std::vector<std::string_view> views(c.items.begin(), c.items.end());
    bool ok = false;
    switch (views.size()) {
      case 0:
        ok = OutputStep(pc.program, {}, c.line_end);
        break;
      case 1:
        ok = OutputStep(pc.program, {views[0]}, c.line_end);
        break;
      default:
        ok = OutputStep(pc.program, {views[0], views[1]}, c.line_end);
        break;
    }
    EXPECT_TRUE(ok) << c.name;
    EXPECT_EQ(pc.printer.taken(), c.sent) << c.name;
    EXPECT_EQ(pc.s.PrinterColumn, c.column_after) << c.name;
  }
}

TEST(PrinterChannel, AFailureDropsTheRestOfItsStepAndTheNextStepIsWhole) {
  // The step "ABC" + CR LF is five bytes; each one in turn is refused.
  for (std::size_t refused = 1; refused <= 5; ++refused) {
    for (PrinterStatus status : {PrinterStatus::kNotReady, PrinterStatus::kOutOfPaper,
                                 PrinterStatus::kIoError, PrinterStatus::kTimedOut}) {
      PrintingPc pc;
      pc.printer.Refuse(refused, status);
      EXPECT_FALSE(OutputStep(pc.program, {"AB", "C"}, true)) << refused;
      const std::string kept = std::string("ABC\r\n").substr(0, refused - 1);
      EXPECT_EQ(pc.printer.taken(), kept) << refused;
      // The text bytes that went count; a half line end leaves the count alone.
      EXPECT_EQ(pc.s.PrinterColumn, std::min<int>(static_cast<int>(refused) - 1, 3)) << refused;
      EXPECT_TRUE(OutputStep(pc.program, {"XY"}, true)) << refused;
      EXPECT_EQ(pc.printer.taken(), kept + "XY\r\n") << refused;
      EXPECT_EQ(pc.s.PrinterColumn, 0);
    }
  }
}

TEST(PrinterChannel, ARefusedLineEndAtTheWidthIsSentBeforeTheNextByte) {
  PrintingPc pc;
  pc.printer.Refuse(81);  // the CR the channel adds after 80 bytes
  EXPECT_FALSE(OutputStep(pc.program, {Bytes('A', 85)}, false));
  EXPECT_EQ(pc.printer.taken(), Bytes('A', 80));
  EXPECT_EQ(pc.s.PrinterColumn, 80);
  EXPECT_TRUE(OutputStep(pc.program, {codes::kDoubleStrikeOn}, false));
  EXPECT_EQ(pc.printer.taken(), Bytes('A', 80) + kCrLf + "\x1BG");
  EXPECT_EQ(pc.s.PrinterColumn, 2);
}

TEST(PrinterChannel, FunctionKeysRunBetweenStepsNeverInsideOne) {
  PrintingPc pc;
  pc.machine.keyboard().Bind(9, [&] { OutputStep(pc.program, {"*"}, false); });
  // F9 is pressed while the first byte of the step goes out.
  pc.printer.OnByte([&](std::size_t count, std::uint8_t) {
    if (count == 1) pc.PressNow(Key::Extended(67));
  });
  OutputStep(pc.program, {"LINE"}, true);
  OutputStep(pc.program, {"NEXT"}, true);
  EXPECT_EQ(pc.printer.taken(), "LINE\r\n*NEXT\r\n");
}

}  // namespace
}  // namespace lablox::test
