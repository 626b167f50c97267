// The emulated printer's pages are the label the program printed, told and not guessed: a
// bold label's page is 4 x 2 in, a double label with a full city line 3.5 x 2 in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/command_run.h"
#include "support/pdf_pages.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

TEST(LabelPageSize, EachPageIsTheLabelPrintedWhateverItsInk) {
  TempFolder folder("label-page-size");
  folder.Write("RETADDRS.TXT", "LABLOX Works\r\n17 Sample Street\r\n");
  folder.Write("full.csv",
               "Name,Street,City,State,Zip,Ext\n"
               "WWWWWWWWWWWWWWWWWWWWWWWWWW,WWWWWWWWWWWWWWWWWWWWWWWWWW,WWWWWWWWWWWWWWWWW,WW,"
               "99999,9999\n");
  struct Case {
    std::vector<std::string> args;
    std::string page;
    std::string summary;  // the label counted with ink past its edge, if any
  } cases[] = {
      {{}, "288 x 144 pts", ""},
      {{"--bold"},
       "288 x 144 pts",
       "lablox: 2 labels have ink past the right edge of the 4.0 x 2.0 label, cut there on the "
       "pages as the label cuts it\n"},
      {{"--size", "4x1.5", "--bold", "--quantity", "1"},
       "288 x 108 pts",
       "lablox: 1 label has ink past the right edge of the 4.0 x 1.5 label, cut there on the "
       "pages as the label cuts it\n"},
      {{"--size", "3.5x1"},
       "252 x 144 pts",
       "lablox: 2 labels have ink past the right edge of the 3.5 x 1.0 double label, cut there "
       "on the pages as the label cuts it\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--merge",     "full.csv",   "--printer",
                                     "pdf:out.pdf", "--quantity", "2"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandResult r = RunCommand(LABLOX_BINARY, args, folder.path());
    EXPECT_EQ(r.status, 0) << r.err;
    // After the line of what was sent.
    EXPECT_EQ(r.err.substr(r.err.find('\n') + 1), c.summary) << r.err;
    const std::string info = Shell("pdfinfo '" + (folder / "out.pdf").string() + "' 2>&1");
    EXPECT_NE(info.find("Page size:       " + c.page), std::string::npos) << c.page << "\n" << info;
  }
}

}  // namespace
}  // namespace lablox::test
