// RunLablox in the test's own process: what it writes to the streams it is handed, the
// exit statuses, the settings folder and current folder it is told of, and the bytes a
// list run sends to its target, the same as the built program's.
#include "app/run_lablox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "support/command_run.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

const std::string kReturnAddress = "LABLOX Works\r\n17 Sample Street\r\n";
const std::string kList =
    "Name,Street,City,State,Zip\n"
    "Ada Lovelace,12 Main Street,Springfield,IL,62701-1234\n"
    "\"Babbage, Charles\",1 Dorset St,London,,\n";

struct RunLabloxTest : ::testing::Test {
  TempFolder folder{"run-lablox"};
  std::ostringstream out;
  std::ostringstream err;

  // A run in the temp folder whose settings come from its config/ and whose book is
  // under its data/; nothing of the user's own.
  int Run(const std::vector<std::string>& args, const char* no_color = nullptr) {
    LabloxEnvironment env{out, err, folder.path()};
    if (no_color != nullptr) env.no_color = no_color;
    env.xdg_config_home = (folder / "config").string();
    env.xdg_data_home = (folder / "data").string();
    env.home = folder.path().string();
    return RunLablox(args, env);
  }
  void WriteSettings(const std::string& text) {
    std::filesystem::create_directories(folder / "config/lablox");
    folder.Write("config/lablox/config", text);
  }
  std::string Path(const std::string& name) const { return (folder / name).string(); }
};

TEST_F(RunLabloxTest, HelpAndVersionGoToTheOutputStreamAlone) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_EQ(out.str(), UsageText());
  EXPECT_EQ(err.str(), "");
  out.str("");
  // The same line the built program says.
  EXPECT_EQ(Run({"--version"}), 0);
  const CommandResult built = RunCommand(LABLOX_BINARY, {"--version"}, folder.path());
  EXPECT_TRUE(out.str().starts_with("lablox ")) << out.str();
  EXPECT_EQ(out.str(), built.out);
  EXPECT_EQ(err.str(), "");
}

TEST_F(RunLabloxTest, FaultsOfTheCommandLineAndTheSettingsAreSaidWithExitTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string settings;  // the settings file, when there is one
    std::string err;
  };
  const std::string config = Path("config/lablox/config");
  const std::vector<Case> cases = {
      {{"--frobnicate"}, "", "lablox: unknown option '--frobnicate' (try 'lablox --help')\n"},
      {{"--print-config"},
       "colour = plaid\n",
       "lablox: " + config + ":1: unknown setting 'colour'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    std::filesystem::remove_all(folder / "config");
    if (!c.settings.empty()) WriteSettings(c.settings);
    out.str("");
    err.str("");
    EXPECT_EQ(Run(c.args), 2);
    EXPECT_EQ(err.str(), c.err);
    EXPECT_EQ(out.str(), "");
  }
}

TEST_F(RunLabloxTest, PrintConfigReadsTheSettingsFolderItIsGiven) {
  WriteSettings("printer = " + Path("from-settings.prn") + "\n");
  EXPECT_EQ(Run({"--print-config", "--quiet"}), 0) << err.str();
  const std::string config = Path("config/lablox/config");
  EXPECT_NE(out.str().find("# Settings file: " + config + "\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("printer = " + Path("from-settings.prn")), std::string::npos);
  EXPECT_NE(out.str().find("# " + config + " line 1\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("# Return address: no RETADDRS.TXT in " + folder.path().string()),
            std::string::npos)
      << out.str();
  EXPECT_EQ(err.str(), "");
  // NO_COLOR comes in with the rest.
  out.str("");
  EXPECT_EQ(Run({"--print-config"}, "1"), 0) << err.str();
  EXPECT_NE(out.str().find("colours = mono"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("# NO_COLOR\n"), std::string::npos) << out.str();
}

// The address book is the one under the XDG_DATA_HOME handed in.
TEST_F(RunLabloxTest, ImportPutsTheListInTheBookUnderTheDataFolderItIsGiven) {
  folder.Write("list.csv", kList);
  EXPECT_EQ(Run({"--import", Path("list.csv")}), 0) << err.str();
  const std::string book = Path("data/lablox/addresses.db");
  EXPECT_EQ(err.str(), "lablox: 2 addresses of " + Path("list.csv") + " put in the address book " +
                           book + "\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(book));
}

// The current folder is the one handed in: the return address is looked for there.
TEST_F(RunLabloxTest, MergeLooksForTheReturnAddressInTheFolderItIsGiven) {
  folder.Write("list.csv", kList);
  EXPECT_EQ(Run({"--merge", Path("list.csv"), "--printer", Path("out.prn")}), 1);
  EXPECT_TRUE(err.str().starts_with("lablox: there is no RETADDRS.TXT in " +
                                    folder.path().string() + " nor in " + Path("config/lablox")))
      << err.str();
  EXPECT_FALSE(std::filesystem::exists(folder / "out.prn"));
}

TEST_F(RunLabloxTest, MergeSendsTheBuiltProgramsBytesAndSaysTheSummary) {
  folder.Write("RETADDRS.TXT", kReturnAddress);
  folder.Write("list.csv", kList);
  const std::vector<std::string> args = {
      "--merge", Path("list.csv"), "--printer", Path("in.prn"), "--no-preview", "--quantity", "2"};
  EXPECT_EQ(Run(args), 0) << err.str();
  EXPECT_EQ(err.str(), "lablox: 4 labels (4.0 x 2.0) sent to " + Path("in.prn") + "\n");
  EXPECT_EQ(out.str(), "");
  std::vector<std::string> built_args = args;
  built_args[3] = Path("built.prn");
  const CommandResult built = RunCommand(LABLOX_BINARY, built_args, folder.path());
  ASSERT_EQ(built.status, 0) << built.err;
  const std::string bytes = folder.Read("in.prn");
  EXPECT_NE(bytes.find("Ada Lovelace"), std::string::npos);
  EXPECT_EQ(bytes, folder.Read("built.prn"));
}

TEST_F(RunLabloxTest, MergeOfABadListPrintsNothingAndExitsFour) {
  folder.Write("RETADDRS.TXT", kReturnAddress);
  folder.Write("bad.csv", "Name,City,State,Zip\nBob,Town,NY,12a45\n");
  EXPECT_EQ(Run({"--merge", Path("bad.csv"), "--printer", Path("out.prn")}), 4);
  EXPECT_NE(err.str().find("lablox: 1 bad address in " + Path("bad.csv") +
                           ": nothing printed (--skip-bad prints the good ones)\n"),
            std::string::npos)
      << err.str();
  EXPECT_FALSE(std::filesystem::exists(folder / "out.prn"));
}

}  // namespace
}  // namespace lablox::test
