// lablox --merge as a user runs it: the list from a file or standard input, the messages
// for bad records, what reaches the printer, the summary and the exit statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/command_run.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

const std::string kList =
    "Name,Street,City,State,Zip\n"
    "Ada Lovelace,12 Main Street,Springfield,IL,62701-1234\n"
    "\"Babbage, Charles\",1 Dorset St,London,,\n";
const std::string kBadList =
    "Name,City,State,Zip\n"
    "Ada,Springfield,IL,62701\n"
    "Bob,Town,NY,12a45\n"
    "Cy,Far Too Long A Town Name,CA,90210\n"
    "Dee,Sea,WA,98101\n";

struct MergeTest : ::testing::Test {
  TempFolder folder{"merge"};
  void SetUp() override { folder.Write("RETADDRS.TXT", "LABLOX Works\r\n17 Sample Street\r\n"); }
  CommandResult Merge(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), "--merge");
    return RunCommand(LABLOX_BINARY, args, folder.path(), input);
  }
  std::size_t Labels(const std::string& file) const {
    const std::string bytes = folder.Read(file);
    std::size_t n = 0;
    // A label's form feed follows its last line (ESC 3 12 holds the same byte).
    for (std::size_t at = bytes.find("\n\x0C\r\n"); at != std::string::npos;
         at = bytes.find("\n\x0C\r\n", at + 1)) {
      ++n;
    }
    return n;
  }
};

TEST_F(MergeTest, PrintsEveryAddressToTheDefaultTarget) {
  folder.Write("list.csv", kList);
  const CommandResult r = Merge({"list.csv", "--quantity", "3"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "lablox: 6 labels (4.0 x 2.0) sent to labels.prn, preview labels.pdf\n");
  EXPECT_EQ(Labels("labels.prn"), 6u);
  EXPECT_TRUE(std::filesystem::exists(folder / "labels.pdf"));
  // The session starts as the program does and ends with its reset.
  const std::string bytes = folder.Read("labels.prn");
  EXPECT_TRUE(
      bytes.starts_with("\x1BO\x1B@\x1B"
                        "0\x1B"
                        "C\x10"))
      << bytes.substr(0, 12);
  EXPECT_TRUE(bytes.ends_with("\x0C\r\n\x1B@"));
  // The next session keeps this one's labels as the previous pair.
  EXPECT_EQ(Merge({"list.csv", "--size", "3.5x1"}).status, 0);
  EXPECT_EQ(Labels("labels.prn"), 2u);
  EXPECT_EQ(Labels("labels-previous.prn"), 6u);
}

// Without the preview a .prn file gets its bytes alone; the default target still turns the
// PDF of the session before over with its file, so no labels.pdf is left that is not this
// session's, and a file named on the command line leaves a PDF beside it as it was.
TEST_F(MergeTest, WithoutThePreviewNoPdfIsMadeAndNoneOfAnEarlierSessionStaysBeside) {
  folder.Write("list.csv", kList);
  ASSERT_EQ(Merge({"list.csv"}).status, 0);
  const std::string before = folder.Read("labels.pdf");
  const CommandResult r = Merge({"list.csv", "--no-preview", "--quantity", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "lablox: 4 labels (4.0 x 2.0) sent to labels.prn; the session before is in "
            "labels-previous.prn and labels-previous.pdf\n");
  EXPECT_EQ(Labels("labels.prn"), 4u);
  EXPECT_FALSE(std::filesystem::exists(folder / "labels.pdf"));
  EXPECT_EQ(folder.Read("labels-previous.pdf"), before);
  EXPECT_EQ(Labels("labels-previous.prn"), 2u);
  // The same from the settings file; and a named file's PDF stays as it was.
  folder.Write("out.pdf", "not this session's");
  std::filesystem::create_directories(folder / "config" / "lablox");
  folder.Write("config/lablox/config", "preview = off\n");
  const CommandResult named =
      RunCommand("/usr/bin/env",
                 {"XDG_CONFIG_HOME=" + (folder / "config").string(), LABLOX_BINARY, "--merge",
                  "list.csv", "--printer", "out.prn"},
                 folder.path());
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(Labels("out.prn"), 2u);
  EXPECT_EQ(folder.Read("out.pdf"), "not this session's");
  // Sheets need pages, which a capture file without its preview does not make.
  const CommandResult sheet = Merge({"list.csv", "--no-preview", "--sheet", "avery-5163"});
  EXPECT_EQ(sheet.status, 2);
  EXPECT_NE(sheet.err.find("a capture file without a preview makes no pages"), std::string::npos)
      << sheet.err;
}

TEST_F(MergeTest, ReadsStandardInputAndVcards) {
  const std::string cards =
      "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ada Lovelace\r\nADR:;;12 Main St;Springfield;IL;"
      "62701-1234;\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nN:Babbage;Charles;;;\r\n"
      "END:VCARD\r\n";
  const CommandResult r = Merge({"-", "--printer", "out.prn", "--size", "4x1.5"}, cards);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Labels("out.prn"), 2u);
  const std::string bytes = folder.Read("out.prn");
  EXPECT_NE(bytes.find("Springfield IL 62701-1234"), std::string::npos);
  EXPECT_NE(bytes.find("Charles Babbage"), std::string::npos);
}

TEST_F(MergeTest, ABadRecordStopsItBeforeAnythingPrints) {
  folder.Write("bad.csv", kBadList);
  const CommandResult r = Merge({"bad.csv"});
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err,
            "bad.csv:3: field Zip: \"12a45\" has a letter\n"
            "bad.csv:4: field City: \"Far Too Long A Town Name\" is longer than the 17 characters "
            "the form takes\n"
            "lablox: 2 bad addresses in bad.csv: nothing printed (--skip-bad prints the good "
            "ones)\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "labels.prn"));
}

TEST_F(MergeTest, SkipBadPrintsTheRestAndSaysWhatItPassedOver) {
  folder.Write("bad.csv", kBadList);
  const CommandResult r = Merge({"bad.csv", "--skip-bad", "--printer", "out.prn"});
  EXPECT_EQ(r.status, 4);
  EXPECT_NE(r.err.find("bad.csv:3: field Zip: \"12a45\" has a letter\n"), std::string::npos);
  EXPECT_NE(r.err.find("lablox: 2 labels (4.0 x 2.0) sent to out.prn"), std::string::npos);
  EXPECT_NE(r.err.find("lablox: 2 bad addresses in bad.csv passed over (listed above)"),
            std::string::npos);
  EXPECT_EQ(Labels("out.prn"), 2u);
}

TEST_F(MergeTest, ExitStatuses) {
  folder.Write("list.csv", kList);
  folder.Write("noheader.csv", "Ada,Springfield\n");
  folder.Write("empty.csv", "Name,Zip\n");
  folder.Write("columns.csv", "Name,Phone\nAda,555\n");
  const struct {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string err;  // the start of standard error
  } cases[] = {
      {"no such list", {"none.csv"}, 2, "lablox: none.csv: cannot be opened: No such file"},
      {"a header naming no field",
       {"noheader.csv"},
       4,
       "noheader.csv:1: the first line must name the columns"},
      {"no address in it", {"empty.csv"}, 0, "lablox: empty.csv holds no address to print"},
      {"a column passed over",
       {"columns.csv", "--printer", "c.prn"},
       0,
       "columns.csv:1: the column \"Phone\" is not an address field and is passed over\n"
       "lablox: 1 label (4.0 x 2.0) sent to c.prn"},
      {"a bad size", {"list.csv", "--size", "5x5"}, 2, "lablox: option --size needs"},
      {"output lost", {"list.csv", "--printer", "/dev/full"}, 3, "lablox: 2 labels"},
  };
  for (const auto& c : cases) {
    const CommandResult r = Merge(c.args);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
    EXPECT_TRUE(r.err.starts_with(c.err)) << c.what << ": " << r.err;
  }
  const CommandResult lost = Merge({"list.csv", "--printer", "/dev/full"});
  EXPECT_NE(lost.err.find("the printer refused"), std::string::npos) << lost.err;
  EXPECT_NE(lost.err.find("no label reached it"), std::string::npos) << lost.err;
  // Without the return address nothing can print: status 1, before the list is read.
  std::filesystem::remove(folder / "RETADDRS.TXT");
  const CommandResult missing = Merge({"none.csv"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(missing.err.starts_with("lablox: there is no RETADDRS.TXT in ")) << missing.err;
}

TEST_F(MergeTest, QuietSaysOnlyWhatIsWrong) {
  folder.Write("bad.csv", kBadList);
  const CommandResult r = Merge({"bad.csv", "--skip-bad", "--quiet"});
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err,
            "bad.csv:3: field Zip: \"12a45\" has a letter\n"
            "bad.csv:4: field City: \"Far Too Long A Town Name\" is longer than the 17 characters "
            "the form takes\n");
}

}  // namespace
}  // namespace lablox::test
