// Double width as the printer fills it: the dots of the widened matrix, and a duplicate of
// each one dot column (1/120 inch) to the right.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "printout/dot_pattern.h"
#include "printout/escp_printer.h"
#include "printout/label_renderer.h"

namespace lablox {
namespace {

PageImage PrintAt300Dpi(const std::string& bytes) {
  EscpPrinter printer;
  printer.Feed(bytes);
  const auto pages = printer.InkedPages();
  return pages.empty() ? PageImage{} : RasterisePage(pages[0], 300);
}

// The share of the pixels with ink (darker than mid-grey) along one row of pixels, from
// the first inked pixel of the row to the last.
double InkAlongRow(const PageImage& image, int row) {
  int first = -1, last = -1, inked = 0;
  for (int x = 0; x < image.width; ++x) {
    if (image.pixels[static_cast<std::size_t>(row) * image.width + x] >= 128) continue;
    if (first < 0) first = x;
    last = x;
    ++inked;
  }
  return first < 0 ? 0 : static_cast<double>(inked) / (last - first + 1);
}

struct Case {
  const char* name;
  std::string bytes;
  double at_least;
};

TEST(DoubleWidth, TheCrossbarOfAnHIsFilled) {
  // H's crossbar is its fourth pin; at 300 dpi the centre of that row of dots. Spread
  // alone over the doubled pica cell, its dots cover under half of it (45%).
  const int crossbar = static_cast<int>(3.5 * kPinPitch * 300);
  const Case cases[] = {
      {"pica, SO", "\x0EH", 0.62},
      {"pica, ESC W 1", "\x1BW1H", 0.62},
      {"condensed, SO (the addressee's lines; 74% spread alone)", "\x0F\x0EH", 0.9},
      {"pica, SO, double strike", "\x1BG\x0EH", 0.62},
  };
  for (const Case& c : cases) {
    const PageImage image = PrintAt300Dpi(c.bytes);
    ASSERT_GT(image.height, crossbar);
    EXPECT_GE(InkAlongRow(image, crossbar), c.at_least) << c.name;
  }
}

TEST(DoubleWidth, EachDotIsStruckAgainOneDotColumnToTheRight) {
  // The columns of the pica cell twice as far apart (1/30 inch), each dot again 1/120 inch
  // on; in single width none is doubled.
  auto columns = [](bool double_width) {
    std::vector<long> xs;
    const PrintedGlyph g{'H',   0,     0,           double_width ? 48 : 24, Script::kNormal,
                         false, false, double_width};
    ForEachDot(g, [&](double x, double y) {
      if (std::lround(y * kDotsPerInchY * 2) == 21) xs.push_back(std::lround(x * 240));
    });
    return xs;
  };
  EXPECT_EQ(columns(false), (std::vector<long>{2, 6, 10, 14, 18}));  // 1/240 inch
  EXPECT_EQ(columns(true), (std::vector<long>{4, 6, 12, 14, 20, 22, 28, 30, 36, 38}));
}

TEST(DoubleWidth, ThePrinterMarksTheCharactersItWidens) {
  // SO for the rest of the line, ESC W until ESC W 0.
  EscpPrinter printer;
  printer.Feed(
      "A\x0E"
      "B\r\nC\x1BW1D\x1BW0E");
  const auto& glyphs = printer.current_page().glyphs;
  ASSERT_EQ(glyphs.size(), 5u);
  const bool want[] = {false, true, false, true, false};
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    EXPECT_EQ(glyphs[i].double_width, want[i]) << glyphs[i].code;
    EXPECT_EQ(glyphs[i].width, want[i] ? 48 : 24) << glyphs[i].code;
  }
}

}  // namespace
}  // namespace lablox
