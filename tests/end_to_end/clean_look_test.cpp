// The clean look as a user gets it: a PDF whose text poppler reads back in order, with its
// fonts embedded, a record it cannot fit or a character no font has refused at the check,
// and the dot look's pages unchanged by --look dot, which stays the default for now.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/command_run.h"
#include "support/pdf_pages.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

struct CleanLookRun : ::testing::Test {
  TempFolder folder{"clean_look"};
  void SetUp() override {
    folder.Write("RETADDRS.TXT", "LABLOX Works\r\n17 Sample Street\r\n(555) 010-0199\r\n");
  }
  CommandResult Merge(std::vector<std::string> args) {
    args.insert(args.begin(), "--merge");
    return RunCommand(LABLOX_BINARY, args, folder.path());
  }
  std::string Poppler(const std::string& tool, const std::string& file) {
    return Shell(tool + " '" + (folder / file).string() + "' 2>&1");
  }
};

TEST_F(CleanLookRun, ThePdfHoldsTheLinesAsTextInEmbeddedFonts) {
  folder.Write("list.csv",
               "Name,Street,City,State,Zip,Notation\n"
               "José Núñez Müller,Calle Mayor 5,Málaga,ES,29001,Frágil\n"
               "Françoise Lefèvre,Rue de l'Église 3,Besançon,FR,25000,\n");
  for (const char* size : {"4x2", "4x1.5", "3.5x1"}) {
    SCOPED_TRACE(size);
    const CommandResult r =
        Merge({"list.csv", "--size", size, "--look", "clean", "--printer", "pdf:out.pdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text =
        Shell("pdftotext -layout '" + (folder / "out.pdf").string() + "' - | tr -s ' \\n' ' '");
    // The return address, then each addressee's lines, in order.
    const std::vector<std::string> in_order = {
        "LABLOX Works",      "17 Sample Street",  "(555) 010-0199",
        "José Núñez Müller", "Calle Mayor 5",     "Málaga ES 29001",
        "Françoise Lefèvre", "Rue de l'Église 3", "Besançon FR 25000"};
    std::size_t at = 0;
    for (const std::string& line : in_order) {
      const std::size_t found = text.find(line, at);
      ASSERT_NE(found, std::string::npos) << line << " in " << text;
      at = found + line.size();
    }
    EXPECT_EQ(text.find("Frágil") != std::string::npos, std::string(size) == "4x2") << text;
    const std::string fonts = Poppler("pdffonts", "out.pdf");
    EXPECT_NE(fonts.find("DejaVuSans"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("TrueType"), std::string::npos) << fonts;
    // Every font is embedded, as a subset.
    std::size_t rows = 0;
    for (std::size_t line = fonts.find('\n', fonts.find("---")); line != std::string::npos;
         line = fonts.find('\n', line + 1)) {
      const std::string row = fonts.substr(line + 1, fonts.find('\n', line + 1) - line - 1);
      if (row.empty()) continue;
      ++rows;
      EXPECT_NE(row.find(" yes yes "), std::string::npos) << row;
      EXPECT_EQ(row[6], '+') << row;  // a subset's name: six letters and '+'
    }
    EXPECT_GT(rows, 0u) << fonts;
  }
}

TEST_F(CleanLookRun, TheReturnAddressIsDrawnOnceAndPlacedOnEveryLabel) {
  std::string list = "Name,Street,City,State,Zip\n";
  for (int i = 1; i <= 40; ++i) list += "Person " + std::to_string(i) + ",1 Main St,Leeds,,\n";
  folder.Write("list.csv", list);
  ASSERT_EQ(Merge({"list.csv", "--look", "clean", "--printer", "pdf:out.pdf"}).status, 0);
  const std::string pdf = folder.Read("out.pdf");
  std::size_t forms = 0;
  for (std::size_t at = pdf.find("/Subtype /Form"); at != std::string::npos;
       at = pdf.find("/Subtype /Form", at + 1)) {
    ++forms;
  }
  EXPECT_EQ(forms, 1u);
  // And it is text on every page.
  EXPECT_EQ(Shell("pdftotext '" + (folder / "out.pdf").string() + "' - | grep -c 'LABLOX Works'"),
            "40\n");
}

TEST_F(CleanLookRun, ARecordTheLabelCannotHoldIsRefusedWithItsLine) {
  // At a quarter inch inset a bold line of 26 W's is wider than the 3.5 x 1.0 label even
  // at 8 points.
  folder.Write("list.csv",
               "Name,Street,City,State,Zip\n"
               "Ada Lovelace,12 Main Street,Springfield,IL,62701\n"
               "Bo Wide," +
                   std::string(26, 'W') + ",Town,NY,12345\n");
  CommandResult r = Merge({"list.csv", "--size", "3.5x1", "--bold", "--inset", "0.25", "--look",
                           "clean", "--printer", "pdf:out.pdf"});
  EXPECT_EQ(r.status, 4) << r.err;
  EXPECT_NE(r.err.find("list.csv:3: field Street: too long for the 3.5 x 1.0 label\n"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(folder / "out.pdf"));
  // The same list fits the 4.0 x 2.0 label, and the dot look, which has no such limit.
  EXPECT_EQ(Merge({"list.csv", "--bold", "--inset", "0.25", "--look", "clean", "--printer",
                   "pdf:out.pdf"})
                .status,
            0);
  r = Merge({"list.csv", "--size", "3.5x1", "--bold", "--inset", "0.25", "--look", "dot",
             "--printer", "pdf:dots.pdf"});
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(CleanLookRun, ALongListIsCheckedInOrderItsBadRecordsAtTheirLines) {
  // A bold line of 26 W's passes the form but not the 3.5 x 1.0 label at a quarter inch
  // inset; a Zip with a letter fails the form. Many records, so that the check runs in
  // many batches.
  const std::string wide(26, 'W');
  std::string list = "Name,Street,City,State,Zip\n";
  std::string problems;
  const int count = 3000;
  for (int i = 1; i <= count; ++i) {
    const int line = i + 1;
    std::string street = std::to_string(i) + " Main St";
    std::string zip = std::to_string(10000 + i);
    if (i == 1 || i == 1700 || i == count) {
      street = wide;
      problems += "list.csv:" + std::to_string(line) + ": field Street: too long for the " +
                  "3.5 x 1.0 label\n";
    } else if (i == 900) {
      zip = "12a45";
      problems += "list.csv:" + std::to_string(line) + ": field Zip: \"12a45\" has a letter\n";
    }
    list += "Person " + std::to_string(i) + "," + street + ",Town,NY," + zip + "\n";
  }
  folder.Write("list.csv", list);
  const std::vector<std::string> args = {"list.csv", "--size", "3.5x1",     "--bold",
                                         "--inset",  "0.25",   "--printer", "pdf:out.pdf"};
  CommandResult r = Merge(args);
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err, problems +
                       "lablox: 4 bad addresses in list.csv: nothing printed (--skip-bad prints "
                       "the good ones)\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "out.pdf"));
  // The second reading knows each good record for the one checked, and prints them all.
  std::vector<std::string> skip = args;
  skip.push_back("--skip-bad");
  r = Merge(skip);
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err.substr(0, problems.size()), problems);
  EXPECT_NE(r.err.find("lablox: 2996 labels (3.5 x 1.0 double) sent to out.pdf\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("lablox: 4 bad addresses in list.csv passed over (listed above)\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(Shell("pdftotext '" + (folder / "out.pdf").string() + "' - | grep -c 'Person '"),
            "2996\n");
}

TEST_F(CleanLookRun, TheDotLookIsTodaysPages) {
  folder.Write("list.csv", "Name,Street,City,State,Zip\nAda Lovelace,12 Main St,Leeds,,\n");
  ASSERT_EQ(Merge({"list.csv", "--look", "dot", "--printer", "pdf:dots.pdf"}).status, 0);
  ASSERT_EQ(Merge({"list.csv", "--printer", "labels.prn", "--no-preview"}).status, 0);
  // The preview lablox-render makes of the printer's bytes is the dot look's page.
  ASSERT_EQ(Shell("'" LABLOX_RENDER_BINARY "' '" + (folder / "labels.prn").string() + "' '" +
                  (folder / "render.pdf").string() + "' > /dev/null 2>&1; echo $?"),
            "0\n");
  EXPECT_EQ(folder.Read("dots.pdf"), folder.Read("render.pdf"));
  ASSERT_EQ(Merge({"list.csv", "--look", "clean", "--printer", "pdf:clean.pdf"}).status, 0);
  EXPECT_NE(folder.Read("clean.pdf"), folder.Read("dots.pdf"));
  EXPECT_NE(Poppler("pdffonts", "clean.pdf").find("DejaVuSans"), std::string::npos);
  EXPECT_EQ(Poppler("pdffonts", "dots.pdf").find("DejaVuSans"), std::string::npos);
}

}  // namespace
}  // namespace lablox::test
