// CAN and DEL: the printer takes back what it holds of the line and has not yet printed.
#include <gtest/gtest.h>

#include <string>

#include "printout/escp_printer.h"

namespace lablox {
namespace {

using namespace std::string_literals;

struct BufferCase {
  const char* name;
  std::string bytes;
  std::string kept;  // the characters left on the page, in order
  int x;             // where the head is, 1/240 inch
};

const BufferCase kCases[] = {
    {"CAN forgets the line",
     "ABC\x18"
     "D",
     "D", 24},
    {"CR has printed the line before", "AB\rCD\x18", "AB", 0},
    {"HT prints the buffer first", "A\tB\x18", "A", 192},
    {"BS prints the buffer first", "AB\x08\x18", "AB", 24},
    {"LF ends the line", "AB\nCD\x18", "AB", 0},
    {"CAN takes a bit image too",
     "\x1BK\x02\x00\xFF\xFF"
     "A\x18"s,
     "", 0},
    {"DEL takes back the last character",
     "AB\x7F"
     "C",
     "AC", 48},
    {"DEL twice", "ABC\x7F\x7F", "A", 24},
    {"DEL takes back a space",
     "A \x7F"
     "B",
     "AB", 48},
    {"DEL with nothing held does nothing", "AB\r\x7F", "AB", 0},
    {"DEL in double width goes back the double cell",
     "\x0E"
     "AB\x7F",
     "A", 48},
    {"DEL after a bit image leaves it", "A\x1BK\x01\x00\xFF\x7F"s, "A", 28},
    {"an overprinted character stays after CAN", "A\rA\x18", "A", 0},
};

class LineBuffer : public ::testing::TestWithParam<BufferCase> {};

TEST_P(LineBuffer, KeepsWhatWasPrinted) {
  EscpPrinter p;
  p.Feed(GetParam().bytes);
  std::string kept;
  for (const PrintedGlyph& g : p.current_page().glyphs) {
    if (g.mark == Mark::kCharacter) kept += static_cast<char>(g.code);
  }
  EXPECT_EQ(kept, GetParam().kept) << GetParam().name;
  EXPECT_EQ(p.state().x, GetParam().x) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, LineBuffer, ::testing::ValuesIn(kCases));

TEST(LineBuffer, ACancelledCharacterCanBeStruckAgain) {
  EscpPrinter p;
  p.Feed(
      "A\x18"
      "A");
  EXPECT_EQ(p.current_page().glyphs.size(), 1u);
}

}  // namespace
}  // namespace lablox
