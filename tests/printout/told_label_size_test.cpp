// The label's size as the program tells it: a page that size whatever its ink (a bold
// label's wide lines are cut at its edge, as the label cuts them), and the double label's
// split on double labels only. A page nobody told of is still sized by its ink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/label_size.h"
#include "printout/label_renderer.h"
#include "printout/label_sheet.h"
#include "support/label_stream.h"
#include "support/pdf_pages.h"
#include "support/temp_folder.h"

namespace lablox {
namespace {

std::string Label(int size, bool bold, const std::vector<std::string>& address) {
  std::string label = test::LabelBytes(size, test::kReturnAddress, address);
  if (bold)
    label.replace(label.find("\x1B"
                             "F"),
                  2,
                  "\x1B"
                  "E");
  return test::LabelJobSetUp(size == 2 ? 12 : 16) + label;
}

// The pages of the bytes, the printer told the size first (0: not told).
std::vector<PrintedPage> Printed(const std::string& bytes, int told) {
  EscpPrinter printer;
  if (told != 0) printer.TellLabelSize(told);
  printer.Feed(bytes);
  return printer.InkedPages();
}

// Every field full: the city line (City, State, Zip and Ext) is the longest.
const std::vector<std::string> kFull = {std::string(26, 'W'), std::string(26, 'W'),
                                        std::string(26, 'W'), std::string(26, 'W'),
                                        std::string(17, 'W') + " WW 99999-9999"};
const std::vector<std::string> kShort = {"Al Bo", "1 Elm St", "Rome NY"};

TEST(ToldLabelSize, EveryPageIsItsLabelsSizeWhateverItsInk) {
  for (int size = 1; size <= 3; ++size) {
    for (const bool bold : {false, true}) {
      for (const auto* address : {&kFull, &kShort}) {
        const std::string what = "size " + std::to_string(size) + (bold ? " bold" : "") +
                                 (address == &kFull ? " full" : " short");
        const std::vector<PrintedPage> pages = Printed(Label(size, bold, *address) + "\f", size);
        ASSERT_EQ(pages.size(), 1u) << what;
        const LabelSheet sheet = SheetOf(pages[0]);
        const LabelSizeRow& row = LabelSizeOf(size);
        EXPECT_DOUBLE_EQ(sheet.width, row.width) << what;
        EXPECT_DOUBLE_EQ(sheet.height, row.form_length / 8.0) << what;
        EXPECT_EQ(LabelSplits(sheet), size == 3 ? std::vector<double>{1.0} : std::vector<double>{})
            << what;
        // The image is the label: ink past its edge is cut there.
        const PageImage image = RasterisePage(pages[0], 100);
        EXPECT_EQ(image.width, static_cast<int>(row.width * 100)) << what;
        EXPECT_EQ(image.height, static_cast<int>(row.form_length / 8.0 * 100)) << what;
      }
    }
  }
}

TEST(ToldLabelSize, APageNobodyToldOfIsSizedByItsInkAsBefore) {
  // A double label whose full lines reach past 3.5 in was taken for a 4 x 2 label, with no
  // split; told, it is the double label it is.
  const std::vector<PrintedPage> guessed = Printed(Label(3, false, kFull) + "\f", 0);
  ASSERT_EQ(guessed.size(), 1u);
  EXPECT_DOUBLE_EQ(SheetOf(guessed[0]).width, 4);
  EXPECT_TRUE(LabelSplits(SheetOf(guessed[0])).empty());
  const std::vector<PrintedPage> told = Printed(Label(3, false, kFull) + "\f", 3);
  EXPECT_DOUBLE_EQ(SheetOf(told[0]).width, 3.5);
  EXPECT_EQ(LabelSplits(SheetOf(told[0])), std::vector<double>{1.0});
  // Short lines: the double label's 3.5 in, guessed right.
  EXPECT_DOUBLE_EQ(SheetOf(Printed(Label(3, false, kShort) + "\f", 0)[0]).width, 3.5);
  // A bold label's wide lines made the page the whole 8-inch form.
  const std::vector<PrintedPage> bold = Printed(Label(1, true, kFull) + "\f", 0);
  EXPECT_DOUBLE_EQ(SheetOf(bold[0]).width, 8);
}

TEST(ToldLabelSize, TheSizeToldHoldsForTheLaterPagesAndTheBoldLabelsPdfPageIsFourByTwo) {
  EscpPrinter printer;
  printer.TellLabelSize(1);
  printer.Feed(Label(1, true, kFull) + "\f" + Label(1, true, kFull) + "\f");
  const std::vector<PrintedPage> pages = printer.InkedPages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1].label_size, 1);
  test::TempFolder folder("told-size");
  ReplaceFile((folder / "bold.pdf").string(), LabelsPdf(pages));
  const std::string info = test::Shell("pdfinfo '" + (folder / "bold.pdf").string() + "'");
  EXPECT_NE(info.find("Page size:       288 x 144 pts"), std::string::npos) << info;
}

}  // namespace
}  // namespace lablox
