// The user's sheet templates: a file of lines with the built-in table's fields, checked
// where it is read.
#include "printout/sheets_file.h"

#include <gtest/gtest.h>

#include <string>

namespace lablox {
namespace {

TEST(SheetsFile, LinesBecomeTemplatesInInchesWithCommentsAndBlankLinesLeftOut) {
  const Result<SheetsFile> file = ParseSheetsFile(
      "# my sheets\n"
      "\n"
      "office-4x2  letter  4x2in  2x5  4.1875x2in  0.5in  0.15625in  4x2   # ours\r\n"
      "  herma.4x1   a4  99.1x33.9mm  2x8  101.6x33.9mm  12.9mm  4.65mm  3.5x1\n",
      "sheets");
  ASSERT_TRUE(file) << file.error();
  ASSERT_EQ(file->templates.size(), 2u);
  const SheetTemplate& a = file->templates[0];
  EXPECT_EQ(a.name, "office-4x2");
  EXPECT_EQ(a.paper.media, "na_letter_8.5x11in");
  EXPECT_DOUBLE_EQ(a.label_width, 4);
  EXPECT_DOUBLE_EQ(a.pitch_x, 4.1875);
  EXPECT_DOUBLE_EQ(a.left, 0.15625);
  EXPECT_EQ(a.Places(), 10);
  EXPECT_TRUE(a.users);
  EXPECT_FALSE(a.metric);
  const SheetTemplate& b = file->templates[1];
  EXPECT_EQ(b.paper.media, "iso_a4_210x297mm");
  EXPECT_NEAR(b.label_height, 33.9 / 25.4, 1e-12);
  EXPECT_NEAR(b.top, 12.9 / 25.4, 1e-12);
  EXPECT_EQ(b.label_size, 3);
  EXPECT_EQ(b.RowsALabel(), 2);  // the double label on two of its labels
  EXPECT_EQ(b.Places(), 8);
  EXPECT_TRUE(b.metric);
}

TEST(SheetsFile, ABadLineIsNamedWithItsFileAndLineAndNothingIsTaken) {
  const std::string good = "good letter 4x2in 2x5 4.1875x2in 0.5in 0.15625in 4x2\n";
  struct Case {
    std::string line;
    std::string error;
  } cases[] = {
      {"short letter 4x2in 2x5", "a template has 8 fields"},
      {"Upper letter 4x2in 2x5 4.1875x2in 0.5in 0.15625in 4x2", "the name 'Upper' is not one"},
      {"list letter 4x2in 2x5 4.1875x2in 0.5in 0.15625in 4x2", "the name 'list' is not one"},
      {"-x letter 4x2in 2x5 4.1875x2in 0.5in 0.15625in 4x2", "the name '-x' is not one"},
      {"a legal 4x2in 2x5 4.1875x2in 0.5in 0.15625in 4x2", "the paper is letter or a4"},
      {"a letter 4x2 2x5 4.1875x2in 0.5in 0.15625in 4x2", "the label is its width x height"},
      {"a letter 0x2in 2x5 4.1875x2in 0.5in 0.15625in 4x2", "the label is its width x height"},
      {"a letter 4x2in 2x0 4.1875x2in 0.5in 0.15625in 4x2", "the grid is columns x rows"},
      {"a letter 4x2in 2.5x5 4.1875x2in 0.5in 0.15625in 4x2", "the grid is columns x rows"},
      {"a letter 4x2in 2x5 4.1875x2 0.5in 0.15625in 4x2", "the pitch is across x down"},
      {"a letter 4x2in 2x5 3.9x2in 0.5in 0.15625in 4x2", "the labels would overlap"},
      {"a letter 4x2in 2x5 4.1875x2in 0.5 0.15625in 4x2", "the top margin is a length"},
      {"a letter 4x2in 2x5 4.1875x2in 0.5in -1mm 4x2", "the left margin is a length"},
      {"a letter 4x2in 2x5 4.1875x2in 0.5in 0.15625in 4x3", "the label it is for is 4x2"},
      {"a letter 4x2in 3x5 4.1875x2in 0.5in 0.15625in 4x2", "past the paper's right edge"},
      {"a letter 4x2in 2x6 4.1875x2in 0.5in 0.15625in 4x2", "past the paper's foot"},
      {"good letter 4x2in 2x5 4.1875x2in 0.5in 0.15625in 4x2", "a second template named good"},
  };
  for (const Case& c : cases) {
    const Result<SheetsFile> file =
        ParseSheetsFile("# ours\n" + good + c.line + "\n", "/home/a/sheets");
    ASSERT_FALSE(file) << c.line;
    EXPECT_EQ(file.error().rfind("/home/a/sheets:3: ", 0), 0u) << c.line << ": " << file.error();
    EXPECT_NE(file.error().find(c.error), std::string::npos) << c.line << ": " << file.error();
  }
}

TEST(SheetsFile, TheUsersTemplateTakesTheBuiltInsPlaceAndTheListSaysSo) {
  const Result<SheetsFile> file = ParseSheetsFile(
      "avery-5163 letter 4x2in 2x5 4.1875x2in 0.55in 0.15625in 4x2\n"
      "mine a4 99.1x57mm 2x5 101.6x57mm 6mm 4.65mm 4x2\n",
      "sheets");
  ASSERT_TRUE(file) << file.error();
  const auto found = FindSheet("avery-5163", file->templates);
  ASSERT_TRUE(found);
  EXPECT_DOUBLE_EQ(found->top, 0.55);
  EXPECT_DOUBLE_EQ(FindSheet("avery-5163", {})->top, 0.5);
  const std::string list = SheetListText(file->templates);
  EXPECT_NE(list.find("avery-5163       Letter  4 x 2 in           2 x 5    for 4.0 x 2.0 "
                      "(replaced by yours)\n"),
            std::string::npos)
      << list;
  EXPECT_NE(list.find("mine             A4      99.1 x 57.0 mm     2 x 5    for 4.0 x 2.0 "
                      "(yours)\n"),
            std::string::npos)
      << list;
  EXPECT_NE(list.find("avery-5161       Letter  4 x 1 in           2 x 10   for 3.5 x 1.0, "
                      "2 labels each\n"),
            std::string::npos)
      << list;
}

}  // namespace
}  // namespace lablox
