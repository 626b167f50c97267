// The text of the labels in the PDF: what a reader copies, searches and reads aloud.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "printout/escp_printer.h"
#include "printout/label_renderer.h"
#include "printout/printed_lines.h"
#include "support/label_stream_names.h"
#include "support/temp_folder.h"

namespace lablox {
namespace {

namespace fs = std::filesystem;

// pdftotext's lines of one page, trailing blanks cut and empty lines left out: what a
// reader of the label sees in order.
std::vector<std::string> TextLines(const fs::path& pdf, int page) {
  const std::string text = Shell("pdftotext -f " + std::to_string(page) + " -l " +
                                 std::to_string(page) + " '" + pdf.string() + "' - 2>&1");
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\f')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::u32string U32(const char* utf8_ascii) {
  std::u32string s;
  for (const char* c = utf8_ascii; *c; ++c) s += static_cast<char32_t>(*c);
  return s;
}

TEST(PrintedLines, GoTopToBottomAndLeftToRightWithASpaceForEachEmptyCell) {
  PrintedPage page;
  // Struck out of order: the second line first, then the first from its right end.
  page.glyphs = {
      {'C', 0, 40, 24}, {'b', 48, 0, 24},   // "  b": two pica cells after 'a'
      {'a', 0, 0, 24},  {'D', 48, 40, 48},  // a double-width D right after C's cell and one more
      {'_', 0, 0, 24},                      // overprinted on the a: after it
  };
  const std::vector<PrintedLine> lines = PrintedLines(page);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, U32("a_ b"));
  EXPECT_EQ(lines[0].glyphs, (std::vector<std::size_t>{2, 4, 1}));
  EXPECT_EQ(lines[1].text, U32("C D"));
  EXPECT_EQ(lines[1].glyphs, (std::vector<std::size_t>{0, 3}));
}

TEST(PrintedLines, CarryTheUnicodeOfTheCodePage) {
  PrintedPage page;
  page.glyphs = {{0x90, 0, 0, 48}, {'m', 48, 0, 48}, {0xC4, 96, 0, 48}, {0xE1, 144, 0, 48}};
  const std::vector<PrintedLine> lines = PrintedLines(page);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, U"Ém─ß");
}

struct TextCase {
  int label_size;
  int form_length;
  const char* notation;
};

class LabelPdfText : public ::testing::TestWithParam<TextCase> {};

TEST_P(LabelPdfText, PdftotextReadsEachLabelsLinesInOrder) {
  const TextCase& c = GetParam();
  const std::string label = LabelBytes(c.label_size, kReturnAddress, kAddress, c.notation);
  test::TempFolder folder("pdf-text");
  const fs::path pdf = folder / "l.pdf";
  ReplaceFile(pdf.string(), LabelsPdf(Print(LabelJobSetUp(c.form_length) + label + label)));
  std::vector<std::string> want;
  for (const std::string& line : kReturnAddress) {
    if (!line.empty()) want.push_back(line);
  }
  if (c.label_size != 3) {
    std::string rule;
    for (int i = 0; i < 65; ++i) rule += "─";
    want.push_back(rule);
  }
  want.insert(want.end(), kAddress.begin(), kAddress.end());
  if (c.label_size == 1) want.push_back(c.notation);
  for (int page = 1; page <= 2; ++page) EXPECT_EQ(TextLines(pdf, page), want) << "page " << page;
}

INSTANTIATE_TEST_SUITE_P(Sizes, LabelPdfText,
                         ::testing::Values(TextCase{1, 16, "Fragile"}, TextCase{2, 12, ""},
                                           TextCase{3, 16, ""}));

TEST(LabelPdfText, TheNotationComesLastWhereverTheAddressStarts) {
  // The address is centred, the notation starts at the left margin below it: however long
  // each is, a reader reads the address first.
  test::TempFolder folder("pdf-text");
  const fs::path pdf = folder / "l.pdf";
  for (const char* name :
       {"Al", "Emile Zola", "21 rue de Bruxelles", "A name of 25 letters long"}) {
    for (const char* notation : {"X", "Fragile", "Handle with care", "Personal and confidential"}) {
      const std::vector<std::string> address = {name, "Street", "Town"};
      ReplaceFile(pdf.string(), LabelsPdf(Print(LabelJobSetUp(16) +
                                                LabelBytes(1, {"Sender"}, address, notation))));
      const std::vector<std::string> lines = TextLines(pdf, 1);
      ASSERT_EQ(lines.size(), 6u) << name << " / " << notation << ::testing::PrintToString(lines);
      EXPECT_EQ(lines[2], name) << notation;
      EXPECT_EQ(lines[5], notation) << name;
    }
  }
}

TEST(LabelPdfText, AccentsAndLineDrawingComeOutAsUnicode) {
  test::TempFolder folder("pdf-text");
  const fs::path pdf = folder / "l.pdf";
  const std::vector<std::string> address = {"\x90mile Zola",
                                            "Les \x90"
                                            "ditions",
                                            "21 rue de Bruxelles", "Paris"};
  ReplaceFile(pdf.string(), LabelsPdf(Print(LabelJobSetUp(12) + LabelBytes(2,
                                                                           {"Stra\xE1"
                                                                            "e 1"},
                                                                           address))));
  const std::vector<std::string> lines = TextLines(pdf, 1);
  ASSERT_EQ(lines.size(), 6u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0], "Straße 1");
  EXPECT_EQ(lines[2], "Émile Zola");
  EXPECT_EQ(lines[3], "Les Éditions");
  EXPECT_EQ(lines[5], "Paris");
}

TEST(LabelPdfText, TheDotsAreTheOnesThePngDraws) {
  // The text takes no ink: rasterised by poppler, the PDF has ink only where the printer's
  // own rasteriser puts it, and about as much (the two smooth the dots' edges differently).
  test::TempFolder folder("pdf-text");
  const std::vector<PrintedPage> pages =
      Print(LabelJobSetUp(16) + LabelBytes(1, kReturnAddress, kAddress, "Notation"));
  ASSERT_EQ(pages.size(), 1u);
  ReplaceFile((folder / "l.pdf").string(), LabelsPdf(pages));
  Shell("pdftoppm -r 150 -gray '" + (folder / "l.pdf").string() + "' '" +
        (folder / "page").string() + "'");
  const std::string pgm = folder.Read("page-1.pgm");
  const PageImage image = RasterisePage(pages[0], 150);
  ASSERT_EQ(image.pixels.size(), 600u * 300u);
  ASSERT_GE(pgm.size(), image.pixels.size());
  const std::string pdf_pixels = pgm.substr(pgm.size() - image.pixels.size());
  // Whether the PNG has some ink at the pixel or next to it.
  const auto near_ink = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int px = x + dx, py = y + dy;
        if (px >= 0 && py >= 0 && px < image.width && py < image.height &&
            image.pixels[static_cast<std::size_t>(py * image.width + px)] < 255) {
          return true;
        }
      }
    }
    return false;
  };
  double dark_pdf = 0, dark_png = 0;
  std::size_t stray = 0;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const int a = static_cast<unsigned char>(pdf_pixels[i]);
    dark_pdf += 255 - a;
    dark_png += 255 - image.pixels[i];
    const int x = static_cast<int>(i % static_cast<std::size_t>(image.width));
    const int y = static_cast<int>(i / static_cast<std::size_t>(image.width));
    stray += a < 128 && !near_ink(x, y);
  }
  EXPECT_EQ(stray, 0u);
  EXPECT_GT(dark_pdf, 0.85 * dark_png);
  EXPECT_LT(dark_pdf, 1.05 * dark_png);
}

}  // namespace
}  // namespace lablox
