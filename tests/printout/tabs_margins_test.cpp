// Tab stops, margins, positions and spacing: where the head and the paper go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printout/escp_printer.h"

namespace lablox {
namespace {

using namespace std::string_literals;

struct PositionCase {
  const char* name;
  std::string bytes;
  int x;  // 1/240 inch from the leftmost column
  int y;  // 1/216 inch from the top of form
};

const PositionCase kPositions[] = {
    {"HT: every 8 characters at power-on", "\t", 192, 0},
    {"HT in elite", "\x1BM\t", 160, 0},
    {"ESC D sets stops in columns",
     "\x1B"
     "D\x08\x10\x12\x1A\x00\tA\t\t"s,
     18 * 24, 0},
    {"ESC D of 4, 8, 12",
     "\x1B"
     "D\x04\x08\x0C\x00\tpouet\t"s,
     12 * 24, 0},
    {"no stop further on: HT does nothing",
     "\x1B"
     "D\x04\x00\tpouet\t"s,
     9 * 24, 0},
    {"ESC D NUL clears them",
     "\x1B"
     "D\x00\t"s,
     0, 0},
    {"a stop at the right margin is never reached",
     "\x1B"
     "D\x50\x00\t"s,
     0, 0},
    {"ESC D 1, 8 in pica is 0.1 and 0.8 inch",
     "\x1B"
     "D\x01\x08\x00\t\t"s,
     192, 0},
    {"a smaller value ends ESC D",
     "\x1B"
     "D\x08\x04\t"s,
     192, 0},
    {"stops stay where they were set in elite",
     "\x1BM\x1B"
     "D\x02\x00\x1BP\t"s,
     40, 0},
    {"ESC e 0 n: a stop every n characters",
     "\x1B"
     "e\x00\x03\t\t"s,
     6 * 24, 0},
    {"tabs count from the left margin", "\x1Bl\x02\t", 48 + 192, 0},
    {"ESC l n: the left margin and a carriage return", "aaa\x1Bl\x03", 72, 0},
    {"ESC Q n and then ESC l n alike: ignored", "\x1BQ\x03\x1Bl\x03", 0, 0},
    {"ESC l n in elite", "\x1BM\x1Bl\x03", 60, 0},
    {"CR goes to the left margin",
     "\x1Bl\x05"
     "abc\r",
     120, 0},
    {"a full line goes on at the left margin of the next",
     "\x1Bl\x02\x1BQ\x0A"
     "ABCDEFGHI",
     48 + 24, 36},
    {"ESC $: 1/60 inch from the left margin", "\x1B$\x3C\x00"s, 240, 0},
    {"ESC $ past the right margin is ignored", "\x1BQ\x0A\x1B$\x3D\x00"s, 0, 0},
    {"ESC \\: 1/120 inch back", "\x1B$\x78\x00\x1B\\\x88\xFF"s, 240, 0},
    {"ESC \\ past the left margin is ignored", "\x1B$\x78\x00\x1B\\\x70\xFE"s, 480, 0},
    {"ESC SP: space after each character",
     "\x1B \x0C"
     "AB",
     2 * 48, 0},
    {"ESC f 0 n: n characters on",
     "\x1B"
     "f\x00\x0A"s,
     240, 0},
    {"ESC f 1 n: n lines down",
     "AB\x1B"
     "f\x01\x0A"s,
     0, 360},
    {"ESC j: back up the paper", "\n\n\n\x1Bj\x24", 0, 72},
    {"ESC j no further than the top of form", "\n\x1Bj\xFF", 0, 0},
    {"VT at power-on is a line feed", "ab\x0B", 0, 36},
    {"VT with the stops cleared is a carriage return",
     "\x1B"
     "B\x00"
     "ab\x0B"s,
     0, 0},
    {"VT to the stops in lines",
     "\x1B"
     "B\x07\x0A\x0E\x00\x0B\x0B"s,
     0, 10 * 36},
    {"stops keep their place when the spacing changes",
     "\x1B"
     "B\x02\x00\x1B"
     "0\x0B"s,
     0, 72},
    {"ESC b and ESC / choose a channel",
     "\x1B"
     "b\x01\x05\x00\x1B/\x01\x0B"s,
     0, 5 * 36},
    {"ESC e 1 n: a stop every n lines",
     "\x1B"
     "e\x01\x03\x0B\x0B"s,
     0, 6 * 36},
    {"ESC @ brings the power-on tabs back",
     "\x1B"
     "D\x00\x1B@\t"s,
     192, 0},
};

class HeadPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(HeadPosition, AfterTheBytes) {
  EscpPrinter p;
  p.Feed(GetParam().bytes);
  EXPECT_EQ(p.state().x, GetParam().x) << GetParam().name;
  EXPECT_EQ(p.state().y, GetParam().y) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Moves, HeadPosition, ::testing::ValuesIn(kPositions));

TEST(Margins, TheRightMarginEndsTheLineAndTheLeftStartsIt) {
  EscpPrinter p;
  p.Feed(
      "\x1Bl\x02\x1BQ\x05"
      "ABCD");  // three characters a line
  const auto& g = p.current_page().glyphs;
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(g[0].x, 48);
  EXPECT_EQ(g[2].x, 96);
  EXPECT_EQ(g[3].x, 48);
  EXPECT_EQ(g[3].y, 36);
}

TEST(Margins, ANewMarginDropsTheLineNotYetPrinted) {
  EscpPrinter p;
  p.Feed("old\x1Bl\x03new");
  const auto& g = p.current_page().glyphs;
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].code, 'n');
  EXPECT_EQ(g[0].x, 72);
}

TEST(VerticalTabs, NoStopBelowGoesToTheNextPage) {
  // A document of tab stops: stops at lines 7, 10 and 14 and, on the second sheet, one past
  // the foot of the form (line 68 of 66); each VT without a stop below feeds a new sheet.
  std::string doc = "\x1B@first\r\n\x0B";
  doc +=
      "\x1B"
      "B"s +
      '\0' + "cleared: vt returns\r\n";
  doc += "\x0EUUUUU\x0BTTTTT\r\n";
  doc +=
      "\x1B"
      "B\x07\x0A\x0E"s +
      '\0' + "stops\r\n";
  doc +=
      "one\x0Btwo\x0Bthree\x0B"
      "four\r\n";
  doc += "no stop below\r\n\x0B\r\n";
  doc += "second sheet\r\n";
  doc +=
      "\x1B"
      "B\x07\x0A\x0E\x44\x01"s +
      '\0' + "\r\n";
  doc += std::string(14, '\n') +
         "\x0B"
         "third sheet";
  EscpPrinter p;
  p.Feed(doc);
  const auto pages = p.InkedPages();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(p.form_feeds(), 2);
  // "four" on line 14; on the third sheet, its text at the top.
  const auto& first = pages[0].glyphs;
  const auto four = std::find_if(first.begin(), first.end(),
                                 [](const auto& g) { return g.code == 'f' && g.y > 0; });
  ASSERT_NE(four, first.end());
  EXPECT_EQ(four->y, 14 * 36);
  EXPECT_EQ(pages[2].glyphs.front().y, 0);
  // The double-width Us end at VT, the Ts overprint them at single width.
  const auto t =
      std::find_if(first.begin(), first.end(), [](const auto& g) { return g.code == 'T'; });
  ASSERT_NE(t, first.end());
  EXPECT_EQ(t->y, 3 * 36);
  EXPECT_EQ(t->width, 24);
}

}  // namespace
}  // namespace lablox
