#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "printout/escp_printer.h"
#include "printout/label_renderer.h"
#include "printout/label_sheet.h"
#include "support/label_stream_names.h"
#include "support/temp_folder.h"

namespace lablox {
namespace {

namespace fs = std::filesystem;

// The page sizes in points as poppler reads them back.
std::vector<std::string> PageSizes(const fs::path& pdf) {
  const std::string info = Shell("pdfinfo -f 1 -l 999 '" + pdf.string() + "' 2>&1");
  std::vector<std::string> sizes;
  std::istringstream lines(info);
  std::string line;
  while (std::getline(lines, line)) {
    int page = 0;
    char width[32], height[32];
    if (std::sscanf(line.c_str(), "Page %d size: %31s x %31s pts", &page, width, height) == 3) {
      sizes.push_back(std::string(width) + " x " + height);
    }
  }
  return sizes;
}

struct SizeCase {
  int label_size;
  int form_length;
  const char* points;  // width x height, 72 points an inch
};

class LabelPdfSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(LabelPdfSize, EachLabelIsAPageOfItsTrueSize) {
  const SizeCase& c = GetParam();
  test::TempFolder folder("pdf");
  const std::string label = LabelBytes(c.label_size, kReturnAddress, kAddress, "Fragile");
  const std::string stream = "\x1BO" + LabelJobSetUp(c.form_length) +
                             "\x1B"
                             "8" +
                             label + label + label + "\x1B@";
  ReplaceFile((folder / "l.pdf").string(), LabelsPdf(Print(stream)));
  EXPECT_EQ(PageSizes(folder / "l.pdf"), std::vector<std::string>(3, c.points));
}

INSTANTIATE_TEST_SUITE_P(Sizes, LabelPdfSize,
                         ::testing::Values(SizeCase{1, 16, "288 x 144"},
                                           SizeCase{2, 12, "288 x 108"},
                                           SizeCase{3, 16, "252 x 144"}));

TEST(LabelSheet, WidthIsTheNarrowestLabelThatHoldsTheInk) {
  PrintedPage page{432, {}};
  page.glyphs.push_back({'A', 812, 0, 28});  // ends at 3.5 inches
  EXPECT_EQ(SheetOf(page).width, 3.5);
  page.glyphs.push_back({'A', 900, 0, 28});
  EXPECT_EQ(SheetOf(page).width, 4);
  page.glyphs.push_back({'A', 1800, 0, 24});
  EXPECT_EQ(SheetOf(page).width, 8);
  EXPECT_EQ(SheetOf(page).height, 2);
}

TEST(LabelPdf, NothingPrintedGivesOneBlankPage) {
  test::TempFolder folder("pdf");
  ReplaceFile((folder / "e.pdf").string(), LabelsPdf({}));
  EXPECT_EQ(PageSizes(folder / "e.pdf"), std::vector<std::string>{"288 x 144"});
}

TEST(LabelPdf, TheTextCanBeSeenWhereItWasPrinted) {
  // Rasterised back by poppler, the label has ink in the return block and the addressee
  // block and none in the margin below the notation.
  test::TempFolder folder("pdf");
  ReplaceFile((folder / "l.pdf").string(),
              LabelsPdf(Print(LabelJobSetUp(16) + LabelBytes(1, kReturnAddress, kAddress))));
  // 100 dpi: at 50 the half-height return address is grey rather than black.
  Shell("pdftoppm -r 100 -gray '" + (folder / "l.pdf").string() + "' '" +
        (folder / "page").string() + "'");
  const std::string pgm = folder.Read("page-1.pgm");
  ASSERT_GT(pgm.size(), 400u * 200u);
  const std::string pixels = pgm.substr(pgm.size() - 400 * 200);  // 4 x 2 in at 100 dpi
  auto ink = [&](int top, int bottom) {
    int n = 0;
    for (int row = top; row < bottom; ++row) {
      for (int col = 0; col < 400; ++col)
        n += static_cast<unsigned char>(pixels[row * 400 + col]) < 128;
    }
    return n;
  };
  EXPECT_GT(ink(0, 30), 200);    // return address
  EXPECT_GT(ink(80, 140), 400);  // addressee
  EXPECT_EQ(ink(180, 200), 0);   // below the last line
}

// A PNG read back: size, resolution and grey pixels.
struct ReadPng {
  png_uint_32 width = 0, height = 0, x_per_metre = 0, y_per_metre = 0;
  int unit = -1;
  std::vector<std::uint8_t> pixels;
};

ReadPng LoadPng(const fs::path& path) {
  ReadPng r;
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) return r;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return ReadPng{};
  }
  png_init_io(png, f.get());
  png_read_info(png, info);
  r.width = png_get_image_width(png, info);
  r.height = png_get_image_height(png, info);
  png_get_pHYs(png, info, &r.x_per_metre, &r.y_per_metre, &r.unit);
  png_set_rgb_to_gray(png, 1, -1, -1);
  png_set_strip_alpha(png);
  png_read_update_info(png, info);
  if (png_get_channels(png, info) == 1 && png_get_bit_depth(png, info) == 8) {
    r.pixels.resize(static_cast<std::size_t>(r.width) * r.height);
    for (png_uint_32 row = 0; row < r.height; ++row)
      png_read_row(png, r.pixels.data() + row * r.width, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return r;
}

TEST(LabelPng, RecordsItsResolution) {
  test::TempFolder folder("png");
  const auto pages = Print(LabelJobSetUp(12) + LabelBytes(2, kReturnAddress, kAddress));
  ASSERT_EQ(pages.size(), 1u);
  for (double dpi : {72.0, 300.0, 600.0}) {
    ReplaceFile((folder / "l.png").string(), PngOf(RasterisePage(pages[0], dpi)));
    const ReadPng png = LoadPng(folder / "l.png");
    EXPECT_EQ(png.width, static_cast<png_uint_32>(4 * dpi));
    EXPECT_EQ(png.height, static_cast<png_uint_32>(1.5 * dpi));
    EXPECT_EQ(png.unit, PNG_RESOLUTION_METER);
    EXPECT_NEAR(png.x_per_metre * 0.0254, dpi, 0.02);
    EXPECT_EQ(png.x_per_metre, png.y_per_metre);
  }
}

TEST(LabelPng, AFormShorterThanAPixelStillMakesAnImage) {
  // ESC C 1 at 1/216 inch spacing: a form 1/216 inch long, under a pixel at 72 dpi.
  const auto pages = Print(
      "\x1B"
      "3\x01\x1B"
      "C\x01"
      "A");
  ASSERT_EQ(pages.size(), 1u);
  test::TempFolder folder("png");
  ReplaceFile((folder / "l.png").string(), PngOf(RasterisePage(pages[0], 72)));
  const ReadPng png = LoadPng(folder / "l.png");
  EXPECT_EQ(png.width, 252u);
  EXPECT_EQ(png.height, 1u);
}

// The label of the reference image: size 1 with bold and double strike, made the same way.
std::string ReferenceLabel() {
  std::string label = LabelBytes(1, kReturnAddress, kAddress, "Handle with care");
  label.replace(0, 4,
                "\x1BG\x1B"
                "E");  // double strike and emphasized
  return LabelJobSetUp(16) + label;
}

TEST(LabelPng, MatchesTheReferenceImage) {
  // LABLOX_UPDATE_REFERENCE=1 writes a new reference, to be looked at before it is committed.
  const fs::path reference = fs::path(LABLOX_TEST_DATA_DIR) / "printout_label_size1.png";
  test::TempFolder folder("png");
  const auto pages = Print(ReferenceLabel());
  ASSERT_EQ(pages.size(), 1u);
  const std::string made = (folder / "l.png").string();
  ReplaceFile(made, PngOf(RasterisePage(pages[0], 150)));
  if (std::getenv("LABLOX_UPDATE_REFERENCE")) ReplaceFile(reference.string(), folder.Read("l.png"));
  const ReadPng want = LoadPng(reference);
  ASSERT_FALSE(want.pixels.empty()) << "cannot read " << reference;
  const ReadPng got = LoadPng(made);
  ASSERT_EQ(got.width, want.width);
  ASSERT_EQ(got.height, want.height);
  // Small differences of anti-aliasing are allowed; a moved or missing character is not.
  long total = 0;
  std::size_t far = 0;
  for (std::size_t i = 0; i < got.pixels.size(); ++i) {
    const int d = std::abs(got.pixels[i] - want.pixels[i]);
    total += d;
    far += d > 96;
  }
  EXPECT_LT(static_cast<double>(total) / static_cast<double>(got.pixels.size()), 1.0);
  EXPECT_LT(far, got.pixels.size() / 1000);
}

TEST(ReplaceFile, ReplacesWholeAndLeavesNoTemporaryFile) {
  test::TempFolder folder("replace");
  folder.Write("a.pdf", "old content, longer than the new");
  ReplaceFile((folder / "a.pdf").string(), "new");
  EXPECT_EQ(folder.Read("a.pdf"), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
  EXPECT_THROW(ReplaceFile((folder / "missing" / "a.pdf").string(), "x"), std::runtime_error);
}

}  // namespace
}  // namespace lablox
