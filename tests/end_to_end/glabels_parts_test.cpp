// Sheets named by a glabels part, with the package glabels-data as installed, and without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/command_run.h"
#include "support/pdf_pages.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

struct GlabelsPartsTest : ::testing::Test {
  TempFolder folder{"glabels-parts"};
  void SetUp() override {
    folder.Write("RETADDRS.TXT", "LABLOX Works\r\n17 Sample Street\r\n");
    std::string list = "Name,Street,City,State,Zip\n";
    for (int i = 0; i < 10; ++i) list += "Ada Lovelace,12 Main Street,Springfield,IL,62701\n";
    folder.Write("list.csv", list);
  }
  CommandResult Lablox(const std::string& data_dirs, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"XDG_CONFIG_HOME=" + (folder / "config").string(),
                                    "XDG_DATA_DIRS=" + data_dirs, LABLOX_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    return RunCommand("/usr/bin/env", all, folder.path());
  }
  static bool Installed() {
    std::error_code ec;
    return std::filesystem::is_directory("/usr/share/libglabels-3.0/templates", ec);
  }
};

TEST_F(GlabelsPartsTest, AnAveryPartPrintsItsTenLabelsOnALetterSheet) {
  if (!Installed()) GTEST_SKIP() << "glabels-data is not installed (apt install glabels-data)";
  const CommandResult r = Lablox(
      "/usr/share", {"--merge", "list.csv", "--sheet", "avery-8163", "--printer", "pdf:out.pdf"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "lablox: 10 labels (4.0 x 2.0) sent to out.pdf on 1 avery-8163 sheet\n");
  const std::string info = Shell("pdfinfo '" + (folder / "out.pdf").string() + "' 2>&1");
  EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;

  const CommandResult list = Lablox("/usr/share", {"--sheet", "list", "avery"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.err, "");
  EXPECT_EQ(list.out.rfind("avery-5163 ", 0), 0u);  // the built-in ones first
  EXPECT_NE(list.out.find("\navery-8163       Letter  4 x 2 in           2 x 5    fits 4.0 x 2.0"),
            std::string::npos);
  EXPECT_NE(list.out.find("\navery-l7163      A4      99.1 x 38.1 mm     2 x 7    fits 4.0 x 1.5"),
            std::string::npos);
  EXPECT_EQ(list.out.find("herma-"), std::string::npos);

  const CommandResult round = Lablox("/usr/share", {"--sheet", "avery-3274.2"});
  EXPECT_EQ(round.status, 2);
  EXPECT_EQ(round.err,
            "lablox: option --sheet: avery-3274.2 is a round label, 1.5 in across: LABLOX prints "
            "on rectangular labels only\n");
}

TEST_F(GlabelsPartsTest, WithoutGlabelsDataTheBuiltInOnesWorkAloneAndAPartSaysThePackage) {
  const std::string none = (folder / "no-data").string();
  const CommandResult part =
      Lablox(none, {"--merge", "list.csv", "--sheet", "avery-8163", "--printer", "pdf:out.pdf"});
  EXPECT_EQ(part.status, 2);
  EXPECT_NE(part.err.find("there is no sheet template 'avery-8163'"), std::string::npos);
  EXPECT_NE(part.err.find("apt install glabels-data"), std::string::npos) << part.err;
  EXPECT_FALSE(std::filesystem::exists(folder / "out.pdf"));
  const CommandResult built_in =
      Lablox(none, {"--merge", "list.csv", "--sheet", "avery-5163", "--printer", "pdf:out.pdf"});
  EXPECT_EQ(built_in.status, 0) << built_in.err;
  const CommandResult list = Lablox(none, {"--sheet", "list"});
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 6);
  EXPECT_NE(list.err.find("apt install glabels-data adds them"), std::string::npos) << list.err;
}

}  // namespace
}  // namespace lablox::test
