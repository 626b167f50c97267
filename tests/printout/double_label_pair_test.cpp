// The double label on a sheet of one-inch labels: the cut between the pair's two labels
// falls between the return address (on the upper label) and the addressee block (on the
// lower), whatever the return address's length, bold or not.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "printout/label_renderer.h"
#include "printout/sheet_filler.h"
#include "support/label_stream.h"
#include "support/pdf_pages.h"

namespace lablox {
namespace {

constexpr double kDpi = 100;

// Rows of the sheet, between top and bottom (pixels), with ink between left and right.
int InkedRows(const PageImage& image, int left, int right, int top, int bottom) {
  int rows = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, image.height); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, image.width); ++x) {
      if (image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                       static_cast<std::size_t>(x)] < 128) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

TEST(DoubleLabelPair, OnAvery5161NothingCrossesTheCutAndEachBlockIsOnItsLabel) {
  const SheetTemplate sheet = *FindSheet("avery-5161", {});
  const std::vector<std::string> seven(7, std::string(40, 'H'));
  const std::vector<std::string> full = {std::string(26, 'W'), std::string(26, 'W'),
                                         std::string(26, 'W'), std::string(26, 'W'),
                                         std::string(17, 'W') + " WW 99999-9999"};
  for (const auto* return_address : {&test::kReturnAddress, &seven}) {
    for (const bool bold : {false, true}) {
      std::string label = test::LabelBytes(3, *return_address, full);
      if (bold)
        label.replace(label.find("\x1B"
                                 "F"),
                      2,
                      "\x1B"
                      "E");
      std::string bytes = test::LabelJobSetUp(16);
      for (int i = 0; i < 4; ++i) bytes += label;
      EscpPrinter printer;
      printer.TellLabelSize(3);
      printer.Feed(bytes);
      const std::vector<PrintedPage> pages = printer.InkedPages();
      ASSERT_EQ(pages.size(), 4u);
      PageLook look;
      look.sheet = sheet;
      const PageImage image = RasteriseSheet(pages, 0, kDpi, look);
      const std::string what =
          std::string(return_address == &seven ? "seven lines" : "four") + (bold ? ", bold" : "");
      for (int place = 0; place < 4; ++place) {
        const SheetPlace p = PlaceOnSheet(sheet, place);
        const int left = static_cast<int>(std::lround(p.x * kDpi));
        const int right = static_cast<int>(std::lround((p.x + p.width) * kDpi));
        const int top = static_cast<int>(std::lround(p.y * kDpi));
        const int cut = static_cast<int>(std::lround((p.y + sheet.pitch_y) * kDpi));
        const int bottom = static_cast<int>(std::lround((p.y + p.height) * kDpi));
        const std::string at = what + ", place " + std::to_string(place);
        EXPECT_EQ(InkedRows(image, left, right, cut - 3, cut + 3), 0) << at;
        EXPECT_GT(InkedRows(image, left, right, top, cut), 10) << at;     // the return address
        EXPECT_GT(InkedRows(image, left, right, cut, bottom), 30) << at;  // the addressee
      }
    }
  }
}

TEST(DoubleLabelPair, APageWithNoAddresseeOrNoRoomIsNotMoved) {
  // No double-width lines: nothing to move below the cut.
  EXPECT_EQ(PairShift(test::Print(test::LabelJobSetUp(16) + "ABC\r\n\f").at(0), 1), 0);
  // The addressee already below the cut.
  EXPECT_EQ(
      PairShift(test::Print(test::LabelJobSetUp(16) + std::string(20, '\n') + "\x1BW\x01WIDE\r\n\f")
                    .at(0),
                1),
      0);
}

}  // namespace
}  // namespace lablox
