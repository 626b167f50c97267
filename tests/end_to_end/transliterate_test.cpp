// lablox --merge --transliterate to a .prn file: what the printer gets for the characters
// code page 437 lacks, the summary's count, and what stays refused with it and without.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/command_run.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

const std::string kList =
    "Name,City\n"
    "Łukasz Nowak,Kraków\n"
    "Σωκράτης,Athens\n";

struct TransliterateTest : ::testing::Test {
  TempFolder folder{"transliterate"};
  void SetUp() override { folder.Write("RETADDRS.TXT", "Jürgen Łącki\r\n1 Main Street\r\n"); }
  CommandResult Merge(std::vector<std::string> args) {
    args.insert(args.begin(), {"--merge", "list.csv", "--no-preview"});
    return RunCommand(LABLOX_BINARY, args, folder.path());
  }
};

TEST_F(TransliterateTest, TheListAndTheReturnAddressPrintTheirNearestLettersCounted) {
  folder.Write("list.csv", kList);
  const CommandResult r = Merge({"--transliterate", "--quantity", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string bytes = folder.Read("labels.prn");
  // In the printer's code page: ó is 0xA2, á 0xA0, ü 0x81; the rest their nearest ASCII.
  for (const std::string printed :
       {"Lukasz Nowak", "Krak\xA2w", "Sokr\xA0tes", "J\x81rgen Lacki\r\n1 Main Street"}) {
    EXPECT_NE(bytes.find(printed), std::string::npos) << printed << "\n" << bytes;
  }
  EXPECT_EQ(bytes.find("\xC5\x81"), std::string::npos);  // no UTF-8 of Ł reaches the printer
  // Each address's characters once however many labels it has, the return address's once:
  // Ł, the eight Greek letters, and Ł and ą.
  EXPECT_EQ(r.err,
            "lablox: 4 labels (4.0 x 2.0) sent to labels.prn\n"
            "lablox: 11 characters printed as their nearest letters (--transliterate)\n");
}

TEST_F(TransliterateTest, WithoutItACharacterTheCodePageLacksIsRefusedAsEver) {
  folder.Write("RETADDRS.TXT", "Jürgen Kowalski\r\n");
  folder.Write("list.csv", kList);
  const CommandResult r = Merge({});
  EXPECT_EQ(r.status, 4) << r.err;
  EXPECT_NE(r.err.find("list.csv:2: field Name: \"Łukasz Nowak\" has \"Ł\", which the printer "
                       "cannot print\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("list.csv:3: field Name: \"Σωκράτης\" has \"ω\", which the printer "
                       "cannot print\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("nearest letters"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(folder / "labels.prn"));
  // The return address is refused before the list is read.
  folder.Write("RETADDRS.TXT", "Jürgen Łącki\r\n");
  const CommandResult refused = Merge({});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("RETADDRS.TXT:1: \"Ł\" (U+0141) is not in the printer's character"),
            std::string::npos)
      << refused.err;
}

TEST_F(TransliterateTest, ACharacterItCannotMapStaysRefusedWithTheSameMessage) {
  folder.Write("RETADDRS.TXT", "Jürgen Kowalski\r\n");
  folder.Write("list.csv", "Name,City\nŁukasz Nowak,Kraków\nJo \xF0\x9F\x98\x80 Łoś,Town\n");
  for (const bool transliterate : {false, true}) {
    const CommandResult r = Merge(transliterate ? std::vector<std::string>{"--transliterate"}
                                                : std::vector<std::string>{});
    EXPECT_EQ(r.status, 4) << r.err;
    // Without the option the first character the code page lacks is named; with it the
    // one that cannot be mapped.
    const std::string named = transliterate ? "\xF0\x9F\x98\x80" : "Ł";
    if (transliterate) {
      EXPECT_NE(r.err.find("list.csv:3: field Name: \"Jo \xF0\x9F\x98\x80 Łoś\" has \"" + named +
                           "\", which the printer cannot print\n"),
                std::string::npos)
          << r.err;
      EXPECT_EQ(r.err.find("list.csv:2:"), std::string::npos) << r.err;
    } else {
      EXPECT_NE(r.err.find("list.csv:2: field Name: \"Łukasz Nowak\" has \"Ł\""), std::string::npos)
          << r.err;
    }
  }
  // --skip-bad prints the other, mapped.
  const CommandResult skipped = Merge({"--transliterate", "--skip-bad"});
  EXPECT_EQ(skipped.status, 4) << skipped.err;
  EXPECT_NE(folder.Read("labels.prn").find("Lukasz Nowak"), std::string::npos);
  EXPECT_NE(
      skipped.err.find("lablox: 1 character printed as its nearest letters (--transliterate)\n"),
      std::string::npos)
      << skipped.err;
  // A return address with one is refused at the start, as without the option.
  folder.Write("RETADDRS.TXT", "Jo \xF0\x9F\x98\x80 Łoś\r\n");
  const CommandResult refused = Merge({"--transliterate"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("RETADDRS.TXT:1: \"\xF0\x9F\x98\x80\" (U+1F600) is not in the "
                             "printer's character set"),
            std::string::npos)
      << refused.err;
}

}  // namespace
}  // namespace lablox::test
