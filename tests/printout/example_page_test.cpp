// A page of the FX-80 manual's examples, as our own stream (tests/data/fx80_examples.prn):
// print modes, underline and italics, scripts, tabs, a margin, national sets, the X of the
// graphics chapter in seven densities, a ball drawn line by line at 120 x 72 dots an inch,
// and a ramp of 9-pin graphics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "printout/dot_pattern.h"
#include "printout/escp_printer.h"
#include "printout/label_renderer.h"

namespace lablox {
namespace {

std::string ReadFixture() {
  std::ifstream in(std::filesystem::path(LABLOX_TEST_DATA_DIR) / "fx80_examples.prn",
                   std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

TEST(ExamplePage, PrintsEveryKindOfMarkOnOnePage) {
  const std::string stream = ReadFixture();
  ASSERT_FALSE(stream.empty());
  EscpPrinter p;
  p.Feed(stream);
  const auto pages = p.InkedPages();
  ASSERT_EQ(pages.size(), 1u);
  const auto& g = pages[0].glyphs;
  auto count = [&](auto&& test) { return std::count_if(g.begin(), g.end(), test); };
  EXPECT_GT(count([](const auto& c) { return c.mark == Mark::kColumn; }), 1000);
  EXPECT_GT(count([](const auto& c) { return c.underline; }), 20);
  EXPECT_GT(count([](const auto& c) { return c.italic; }), 10);
  EXPECT_EQ(count([](const auto& c) { return c.code == 0xE1 && c.mark == Mark::kCharacter; }),
            1);  // the German sharp s
  // The slip was taken back: "Helpp", DEL, " me" leaves no p beside another.
  for (const PrintedGlyph& c : g) {
    EXPECT_EQ(count([&](const auto& d) {
                return c.code == 'p' && d.code == 'p' && d.mark == Mark::kCharacter && d.y == c.y &&
                       d.x == c.x + 24;
              }),
              0);
  }
  // Down the middle of the ball (column 53 of its image, ten characters in), its eight
  // lines of eight pins meet without a gap: 8/72 inch lines.
  const int centre = 10 * 24 + 53 * 2;
  int top = pages[0].length;
  for (const PrintedGlyph& c : g) {
    if (c.mark == Mark::kColumn && c.x == centre && c.code == 0x1FE) top = std::min(top, c.y);
  }
  ASSERT_LT(top, pages[0].length);
  const PageImage image = RasterisePage(pages[0], 300);
  const int column = static_cast<int>(std::lround((centre / 240.0 + kDotDiameter / 2) * 300));
  const int first = static_cast<int>(top / 216.0 * 300) + 2;
  int paper = 0;
  for (int row = first; row < first + 64 * 300 / 72 - 4; ++row) {
    paper += image.pixels[static_cast<std::size_t>(row) * image.width + column] > 128;
  }
  EXPECT_EQ(paper, 0);
}

}  // namespace
}  // namespace lablox
