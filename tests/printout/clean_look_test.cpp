// The clean look: the label's lines read off the printed page, set in a real font inside
// each label's inset, and refused when they cannot be.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "printout/clean_label.h"
#include "printout/label_renderer.h"
#include "printout/label_sheet.h"
#include "printout/sheet_template.h"
#include "support/label_stream.h"
#include "support/pdf_pages.h"

namespace lablox {
namespace {

using test::kAddress;
using test::kReturnAddress;
using test::LabelBytes;
using test::LabelJobSetUp;
using test::Print;

constexpr int kFormLength[] = {0, 16, 12, 16};  // the form in 1/8 inch, by size

PrintedPage LabelOf(int size, const std::vector<std::string>& address,
                    const std::string& notation = "") {
  const std::vector<PrintedPage> pages =
      Print(LabelJobSetUp(kFormLength[size]) + LabelBytes(size, kReturnAddress, address, notation));
  EXPECT_EQ(pages.size(), 1u);
  return pages.empty() ? PrintedPage{} : pages[0];
}

std::vector<std::string> Texts(const std::vector<CleanLine>& lines) {
  std::vector<std::string> out;
  for (const CleanLine& line : lines) out.push_back(line.text);
  return out;
}

PageLook Clean() {
  PageLook look;
  look.drawing = PageLook::Drawing::kClean;
  return look;
}

TEST(CleanLook, TheBlocksAreReadOffThePrintedLabel) {
  for (int size : {1, 2, 3}) {
    SCOPED_TRACE(size);
    const CleanLabelText label = CleanTextOf(LabelOf(size, kAddress, "Fragile"));
    // The return address's blank lines at its end are dropped.
    EXPECT_EQ(Texts(label.return_address),
              (std::vector<std::string>{"Jane Q. Sender", "Sender & Sons", "12 Old Mill Road",
                                        "Springfield, IL 62704"}));
    EXPECT_EQ(label.rule, size != 3);  // the double label has a blank line there
    EXPECT_EQ(Texts(label.addressee), kAddress);
    EXPECT_EQ(Texts(label.notation),
              size == 1 ? std::vector<std::string>{"Fragile"} : std::vector<std::string>{});
    // Double strike (F7 off) changes nothing; emphasis (F6) makes every line bold.
    for (const CleanLine& line : label.addressee) EXPECT_FALSE(line.bold);
    std::string bold = LabelBytes(size, kReturnAddress, kAddress);
    ASSERT_EQ(bold.substr(0, 4),
              "\x1BG\x1B"
              "F");
    bold[3] = 'E';
    const std::vector<PrintedPage> pages = Print(LabelJobSetUp(kFormLength[size]) + bold);
    ASSERT_EQ(pages.size(), 1u);
    const CleanLabelText emphasized = CleanTextOf(pages[0]);
    for (const CleanLine& line : emphasized.addressee) EXPECT_TRUE(line.bold);
    for (const CleanLine& line : emphasized.return_address) EXPECT_TRUE(line.bold);
  }
}

TEST(CleanLook, BlankLinesBetweenAndALeadingSpaceKeepTheirPlaces) {
  const CleanLabelText label =
      CleanTextOf(LabelOf(1, {"Ann Lee", "", " Flat 2", "1 High St", "Leeds"}));
  EXPECT_EQ(Texts(label.addressee),
            (std::vector<std::string>{"Ann Lee", "", " Flat 2", "1 High St", "Leeds"}));
}

// The ink's box in pixels of a page image (any pixel not paper), or an empty box.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};
Box InkBox(const PageImage& image, int top, int bottom) {
  Box box;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.pixels[static_cast<std::size_t>(y) * image.width + x] == 255) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

TEST(CleanLook, AllInkIsInsideEachLabelsInsetAt300Dpi) {
  constexpr double kDpi = 300;
  const int inset = static_cast<int>(kDefaultInset * kDpi);  // 18 pixels
  // The longest lines the form takes, in wide letters.
  const std::vector<std::string> wide = {std::string(29, 'W'), std::string(29, 'M'),
                                         std::string(29, 'W'), std::string(29, 'M'),
                                         std::string(29, 'W')};
  for (int size : {1, 2, 3}) {
    for (const auto& address : {kAddress, wide}) {
      SCOPED_TRACE(std::to_string(size) + " " + address[0]);
      const PrintedPage page = LabelOf(size, address, std::string(30, 'W'));
      const PageImage image = RasterisePage(page, kDpi, Clean());
      const LabelSheet sheet = SheetOf(page);
      std::vector<int> edges = {0};
      for (double split : LabelSplits(sheet)) edges.push_back(static_cast<int>(split * kDpi));
      edges.push_back(image.height);
      EXPECT_EQ(edges.size(), size == 3 ? 3u : 2u);
      for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const Box box = InkBox(image, edges[i], edges[i + 1]);
        ASSERT_FALSE(box.empty()) << "label " << i;
        EXPECT_GE(box.left, inset);
        EXPECT_LT(box.right, image.width - inset);
        EXPECT_GE(box.top, edges[i] + inset);
        EXPECT_LT(box.bottom, edges[i + 1] - inset);
      }
    }
  }
}

TEST(CleanLook, OnASheetEachLabelKeepsInsideItsPlacesInset) {
  constexpr double kDpi = 150;
  for (const char* name : {"avery-5163", "avery-5161"}) {
    SCOPED_TRACE(name);
    PageLook look = Clean();
    look.sheet = FindSheet(name, {});
    ASSERT_TRUE(look.sheet.has_value());
    const int size = look.sheet->label_size;
    const std::vector<PrintedPage> pages(3, LabelOf(size, kAddress));
    const PageImage image = RasteriseSheet(pages, 1, kDpi, look);
    for (int p = 1; p <= 3; ++p) {
      // The double label takes two rows of one-inch labels a place.
      const SheetPlace place = PlaceOnSheet(*look.sheet, p);
      const int left = static_cast<int>(place.x * kDpi),
                right = left + static_cast<int>(place.width * kDpi);
      const int top = static_cast<int>(place.y * kDpi),
                bottom = top + static_cast<int>(place.height * kDpi);
      Box box;
      for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
          if (image.pixels[static_cast<std::size_t>(y) * image.width + x] == 255) continue;
          box.left = std::min(box.left, x);
          box.right = std::max(box.right, x);
          box.top = std::min(box.top, y);
          box.bottom = std::max(box.bottom, y);
        }
      }
      ASSERT_FALSE(box.empty()) << p;
      // A pixel the inset's edge crosses may hold ink: the place's edges fall between
      // pixels.
      const double in = kDefaultInset;
      EXPECT_GE(box.left, std::floor((place.x + in) * kDpi)) << p;
      EXPECT_LT(box.right, std::ceil((place.x + place.width - in) * kDpi)) << p;
      EXPECT_GE(box.top, std::floor((place.y + in) * kDpi)) << p;
      EXPECT_LT(box.bottom, std::ceil((place.y + place.height - in) * kDpi)) << p;
    }
  }
}

TEST(CleanLook, SizesStepDownToTheirFloorsAndNoFurther) {
  CleanPainter painter(kDefaultFont, kDefaultInset);
  CleanLabelText label = CleanTextOf(LabelOf(3, kAddress));
  // At their best the return address is at least 7 points on every size.
  for (int size : {1, 2, 3}) {
    const PrintedPage page = LabelOf(size, kAddress);
    const LabelSheet sheet = SheetOf(page);
    const auto fit = painter.Fit(CleanTextOf(page), sheet.width, sheet.height, LabelSplits(sheet));
    ASSERT_TRUE(fit.has_value()) << size;
    EXPECT_GE(fit->return_size, 7) << size;
    EXPECT_GE(fit->addressee_size, kAddresseeFloor) << size;
  }
  // A longer line takes a smaller size; one too long even at the floor is refused, named.
  label.addressee[1].text = std::string(25, 'W');
  auto fit = painter.Fit(label, 3.5, 2, {1.0});
  ASSERT_TRUE(fit.has_value());
  EXPECT_LT(fit->addressee_size, kAddresseeBest);
  EXPECT_GE(fit->addressee_size, kAddresseeFloor);
  label.addressee[3].text = std::string(80, 'W');
  CleanProblem problem;
  EXPECT_FALSE(painter.Fit(label, 3.5, 2, {1.0}, &problem).has_value());
  EXPECT_EQ(problem.block, CleanBlock::kAddressee);
  EXPECT_EQ(problem.line, 3u);
  EXPECT_FALSE(problem.missing_glyph);
  // The return address alike, against its own floor.
  label = CleanTextOf(LabelOf(3, kAddress));
  label.return_address[2].text = std::string(90, 'W');
  EXPECT_FALSE(painter.Fit(label, 3.5, 2, {1.0}, &problem).has_value());
  EXPECT_EQ(problem.block, CleanBlock::kReturnAddress);
  EXPECT_EQ(problem.line, 2u);
}

TEST(CleanLook, ACharacterNoFontHasIsRefusedByItsCodePoint) {
  CleanPainter painter(kDefaultFont, kDefaultInset);
  CleanLabelText label = CleanTextOf(LabelOf(1, kAddress));
  label.addressee[2].text = "Unit \xEE\x80\x80 B";  // U+E000, private use: no font has it
  CleanProblem problem;
  EXPECT_FALSE(painter.Fit(label, 4, 2, {}, &problem).has_value());
  EXPECT_TRUE(problem.missing_glyph);
  EXPECT_EQ(problem.block, CleanBlock::kAddressee);
  EXPECT_EQ(problem.line, 2u);
  EXPECT_EQ(problem.character, U'\uE000');
  EXPECT_EQ(CodePointName(problem.character), "U+E000");
  // Five scripts the default font has are set.
  label.addressee = {{"Łukasz Żółć"}, {"Σωκράτης"}, {"Юрий"}, {"שלום"}, {"مرحبا"}};
  EXPECT_TRUE(painter.Fit(label, 4, 2, {}, &problem).has_value());
}

TEST(CleanLook, TheDotLookIsUnchangedByTheCleanOnesSettings) {
  const PrintedPage page = LabelOf(1, kAddress);
  PageLook dots;
  dots.font = "Nothing Such";
  dots.inset = 0.25;
  EXPECT_EQ(RasterisePage(page, 100).pixels, RasterisePage(page, 100, dots).pixels);
  EXPECT_NE(RasterisePage(page, 100).pixels, RasterisePage(page, 100, Clean()).pixels);
}

}  // namespace
}  // namespace lablox
