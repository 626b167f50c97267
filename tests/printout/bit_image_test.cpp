// Bit images: each data byte a column of pins, the head moving by the columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printout/dot_pattern.h"
#include "printout/escp_printer.h"
#include "printout/label_renderer.h"

namespace lablox {
namespace {

using namespace std::string_literals;

std::vector<PrintedGlyph> Columns(const EscpPrinter& p) {
  std::vector<PrintedGlyph> out;
  for (const PrintedGlyph& g : p.current_page().glyphs) {
    if (g.mark == Mark::kColumn) out.push_back(g);
  }
  return out;
}

TEST(BitImage, EachByteIsAColumnOfPinsTopBitFirst) {
  EscpPrinter p;
  p.Feed("\x1BK\x03\x00\x80\x01\xFF"s);
  const auto columns = Columns(p);
  ASSERT_EQ(columns.size(), 3u);
  // Pins are bit 8 (pin 1) to bit 1 (pin 8) of an 8-pin column; pin 9 is not used.
  EXPECT_EQ(columns[0].code, 0x100);
  EXPECT_EQ(columns[1].code, 0x002);
  EXPECT_EQ(columns[2].code, 0x1FE);
  EXPECT_EQ(columns[0].x, 0);
  EXPECT_EQ(columns[1].x, 4);  // 1/60 inch
  EXPECT_EQ(columns[2].x, 8);
  EXPECT_EQ(p.state().x, 12);
}

struct DensityCase {
  std::string command;  // three columns (of 8 pins, whose pins do not repeat)
  int head_after;       // 1/240 inch
  int second_x;         // where the second column went, 1/240 inch
  int second_fine;      // and 1/720 inch more
};

class BitImageDensity : public ::testing::TestWithParam<DensityCase> {};

TEST_P(BitImageDensity, TheHeadMovesByTheColumns) {
  EscpPrinter p;
  const bool two_bytes = GetParam().command[1] == '^';
  p.Feed(GetParam().command + (two_bytes ? "\x01\0\x02\0\x01\0"s : "\x01\x02\x01"s));
  EXPECT_EQ(p.state().x, GetParam().head_after);
  const auto columns = Columns(p);
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_EQ(columns[1].x, GetParam().second_x);
  EXPECT_EQ(columns[1].fine_x, GetParam().second_fine);
}

// FX-85 user's manual, graphics modes: 60, 120, 120, 240, 80, 72, 90 and 144 dots an inch.
INSTANTIATE_TEST_SUITE_P(
    Modes, BitImageDensity,
    ::testing::Values(DensityCase{"\x1BK\x03\x00"s, 12, 4, 0},
                      DensityCase{"\x1BL\x03\x00"s, 6, 2, 0},
                      DensityCase{"\x1B*\x00\x03\x00"s, 12, 4, 0},
                      DensityCase{"\x1B*\x01\x03\x00"s, 6, 2, 0},
                      DensityCase{"\x1B*\x03\x03\x00"s, 3, 1, 0},
                      DensityCase{"\x1B*\x04\x03\x00"s, 9, 3, 0},   // 80 dpi
                      DensityCase{"\x1B*\x05\x03\x00"s, 10, 3, 1},  // 72 dpi: 10/3 apart
                      DensityCase{"\x1B*\x06\x03\x00"s, 8, 2, 2},   // 90 dpi: 8/3 apart
                      DensityCase{"\x1B*\x07\x03\x00"s, 5, 1, 2},   // 144 dpi
                      DensityCase{"\x1B^\x00\x03\x00"s, 12, 4, 0},  // two bytes a column
                      DensityCase{"\x1B^\x01\x03\x00"s, 6, 2, 0}));

TEST(BitImage, AtDoubleSpeedAPinDoesNotStrikeTwoColumnsRunning) {
  for (const std::string& command : {"\x1BY\x04\x00"s, "\x1BZ\x04\x00"s}) {
    EscpPrinter p;
    p.Feed(command + "\xFF\xFF\xF0\x0F"s);
    const auto columns = Columns(p);
    ASSERT_EQ(columns.size(), 3u);  // the second column strikes nothing
    const int step = command[1] == 'Y' ? 2 : 1;
    EXPECT_EQ(columns[0].code, 0x1FE);
    EXPECT_EQ(columns[1].code, 0x1E0);  // pins 1 to 4, rested in the second column
    EXPECT_EQ(columns[1].x, 2 * step);
    EXPECT_EQ(columns[2].code, 0x01E);  // pins 5 to 8 did not strike the column before
    EXPECT_EQ(columns[2].x, 3 * step);
  }
}

TEST(BitImage, NinePinGraphicsTakePinNineFromTheSecondByte) {
  EscpPrinter p;
  p.Feed("\x1B^\x00\x02\x00\x80\x80\x00\x7F"s);
  const auto columns = Columns(p);
  ASSERT_EQ(columns.size(), 1u);  // the second column has no dot: bit 7 of its byte is 0
  EXPECT_EQ(columns[0].code, 0x101);
}

TEST(BitImage, EscQuestionMarkReassignsALetter) {
  EscpPrinter p;
  p.Feed("\x1B?K\x03\x1BK\x02\x00\x01\x01"s);  // ESC K at 240 dpi
  EXPECT_EQ(p.state().x, 2);
}

TEST(BitImage, ColumnsPastTheRightMarginAreNotPrinted) {
  EscpPrinter p;
  p.Feed("\x1BQ\x02\x1BK\x0F\x00"s + std::string(15, '\xFF'));  // 0.2 inch: 12 columns fit
  EXPECT_EQ(Columns(p).size(), 12u);
  EXPECT_EQ(p.state().x, 48);
}

TEST(BitImage, TextGoesOnAfterTheImageAndDataNeverPrints) {
  EscpPrinter p;
  p.Feed(
      "A\x1BK\x02\x00"
      "AAB"s);
  const auto& glyphs = p.current_page().glyphs;
  ASSERT_EQ(glyphs.size(), 4u);
  EXPECT_EQ(glyphs[3].mark, Mark::kCharacter);
  EXPECT_EQ(glyphs[3].code, 'B');
  EXPECT_EQ(glyphs[3].x, 24 + 8);
}

TEST(BitImage, ATwentyFourPinModeIsSkippedWithoutInk) {
  EscpPrinter p;
  p.Feed("\x1B*\x27\x02\x00\xFF\xFF\xFF\xFF\xFF\xFF"s);
  EXPECT_TRUE(Columns(p).empty());
  EXPECT_EQ(p.state().x, 0);
}

TEST(BitImage, AGraphicsOnlyStreamPrintsAPageWithTheDotsWhereTheHeadStruck) {
  EscpPrinter p;
  // An X of eight columns at 60 dpi, an inch from the left (FX-100 manual's example).
  p.Feed("\x1B$\x3C\x00\x1BK\x08\x00\x81\x42\x24\x18\x18\x24\x42\x81\x0C"s);
  const auto pages = p.InkedPages();
  ASSERT_EQ(pages.size(), 1u);
  const PageImage image = RasterisePage(pages[0], 720);
  auto ink = [&](double x_inch, double y_inch) {
    const int col = static_cast<int>(x_inch * 720), row = static_cast<int>(y_inch * 720);
    return image.pixels[static_cast<std::size_t>(row) * image.width + col] < 128;
  };
  // Pin 1 of the first column and pin 8 of the last; nothing between their rows there.
  EXPECT_TRUE(ink(1 + kDotDiameter / 2, 0.5 * kPinPitch));
  EXPECT_TRUE(ink(1 + 7.0 / 60 + kDotDiameter / 2, 0.5 * kPinPitch));
  EXPECT_TRUE(ink(1 + kDotDiameter / 2, 7.5 * kPinPitch));
  EXPECT_FALSE(ink(1 + kDotDiameter / 2, 4 * kPinPitch));
  EXPECT_FALSE(ink(0.5, 0.5 * kPinPitch));
}

}  // namespace
}  // namespace lablox
