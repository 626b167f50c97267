// The built program as a Debian user meets it: the settings file, NO_COLOR, a locale that
// is not UTF-8, and a terminal a row short.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "support/pty_session.h"
#include "support/size_requests.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

namespace fs = std::filesystem;

struct ConventionsTest : ::testing::Test {
  TempFolder folder{"conventions"};
  const fs::path& dir = folder.path();
  const fs::path config_home = dir / "cfg";
  void SetUp() override {
    fs::copy_file(fs::path(LABLOX_DEMO_DIR) / "RETADDRS.TXT", dir / "RETADDRS.TXT");
    fs::create_directories(config_home / "lablox");
  }
  void Settings(const std::string& text) const {
    std::ofstream(config_home / "lablox" / "config", std::ios::binary) << text;
  }
  std::vector<std::string> Env(std::vector<std::string> more = {}) const {
    std::vector<std::string> env = {"TERM=xterm-256color", "COLORTERM=truecolor",
                                    "XDG_CONFIG_HOME=" + config_home.string()};
    env.insert(env.end(), more.begin(), more.end());
    return env;
  }
  // Runs without a terminal: the status, and standard output and error.
  int Run(const std::string& args, std::string& out, std::string& err,
          const std::string& env = "") const {
    const fs::path out_file = dir / "stdout.txt";
    const fs::path err_file = dir / "stderr.txt";
    const std::string cmd = "cd '" + dir.string() + "' && env XDG_CONFIG_HOME='" +
                            config_home.string() + "' " + env + " '" + LABLOX_BINARY + "' " + args +
                            " </dev/null >'" + out_file.string() + "' 2>'" + err_file.string() +
                            "'";
    const int status = std::system(cmd.c_str());
    const auto read = [](const fs::path& p) {
      std::ifstream in(p, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    out = read(out_file);
    err = read(err_file);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// Esc on the menu leads through the closing credits; keys typed before their key wait are
// dropped, so keep typing until the program ends.
std::optional<int> Quit(PtySession& s) {
  s.Send("\x1b");
  std::optional<int> status;
  for (int i = 0; i < 60 && !status; ++i) {
    status = s.Wait(0.5);
    if (!status) s.Send(" ");
  }
  return status;
}

TEST_F(ConventionsTest, HelpVersionAndPrintConfigNeedNoTerminal) {
  std::string out, err;
  EXPECT_EQ(Run("-h", out, err), 0);
  EXPECT_EQ(out.rfind("Usage: lablox", 0), 0u);
  EXPECT_EQ(Run("-V", out, err), 0);
  EXPECT_EQ(out.rfind("lablox ", 0), 0u);

  Settings("# the shed's printer\nprinter = shed.prn\nsound = off\ncolors = 16\n");
  EXPECT_EQ(Run("--print-config --printer-timeout 4", out, err, "NO_COLOR=1"), 0) << err;
  const std::string file = (config_home / "lablox" / "config").string();
  EXPECT_NE(out.find("# Settings file: " + file + "\n"), std::string::npos) << out;
  EXPECT_NE(out.find("printer = shed.prn"), std::string::npos) << out;
  EXPECT_NE(out.find("# " + file + " line 2\n"), std::string::npos) << out;
  EXPECT_NE(out.find("printer-timeout = 4"), std::string::npos) << out;
  EXPECT_NE(out.find("# command line\n"), std::string::npos) << out;
  // The file chose the colours, so NO_COLOR does not.
  EXPECT_NE(out.find("colours = 16"), std::string::npos) << out;
  EXPECT_NE(out.find("sound = off"), std::string::npos) << out;
  EXPECT_NE(out.find("# Return address: " + (dir / "RETADDRS.TXT").string()), std::string::npos)
      << out;
  EXPECT_EQ(err, "");
  // Nothing was started: no labels.prn, no session file.
  EXPECT_FALSE(fs::exists(dir / "labels.prn"));
}

TEST_F(ConventionsTest, ABadSettingEndsBeforeTheScreenWithItsFileAndLine) {
  Settings("printer = shed.prn\n\nsound = loud\n");
  PtySession s({.program = LABLOX_BINARY, .args = {}, .folder = dir.string(), .env = Env()});
  EXPECT_EQ(s.Wait(), 2);
  const std::string file = (config_home / "lablox" / "config").string();
  EXPECT_NE(s.Output().find("lablox: " + file + ":3: sound needs on or off, not 'loud'"),
            std::string::npos)
      << s.Output();
  EXPECT_EQ(s.Output().find("\x1b[?1049h"), std::string::npos);
  // The command line does not mend the file: it is read either way.
  std::string out, err;
  EXPECT_EQ(Run("--no-sound", out, err), 2);
  EXPECT_NE(err.find(file + ":3:"), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1);
}

TEST_F(ConventionsTest, TheSettingsPrinterIsUsedAndTheCommandLineOverridesIt) {
  Settings("printer = from-settings.prn\n");
  std::string out, err;
  ASSERT_EQ(Run("--print-config", out, err), 0);
  EXPECT_NE(out.find("printer = from-settings.prn"), std::string::npos) << out;
  ASSERT_EQ(Run("--print-config --printer=cli.prn", out, err), 0);
  EXPECT_NE(out.find("printer = cli.prn"), std::string::npos) << out;
  // A printer target from the file is checked as one from the command line is.
  Settings("printer = /no/such/folder/x.prn\n");
  EXPECT_EQ(Run("", out, err), 2);
  EXPECT_NE(err.find("/no/such/folder/x.prn"), std::string::npos) << err;
}

TEST_F(ConventionsTest, NoColorShowsTheScreenWithoutColoursUnlessColoursAreChosen) {
  PtySession mono({.program = LABLOX_BINARY,
                   .args = {"--no-sound"},
                   .folder = dir.string(),
                   .env = Env({"NO_COLOR=1"})});
  ASSERT_TRUE(mono.WaitForText(23, 31, "Press F10 to Quit")) << mono.Row(23);
  EXPECT_EQ(mono.Output().find("\x1b[38;2;"), std::string::npos);
  EXPECT_EQ(mono.Output().find("\x1b[48;2;"), std::string::npos);
  EXPECT_EQ(Quit(mono), 0);

  PtySession chosen({.program = LABLOX_BINARY,
                     .args = {"--no-sound", "--colors", "24bit"},
                     .folder = dir.string(),
                     .env = Env({"NO_COLOR=1"})});
  ASSERT_TRUE(chosen.WaitForText(23, 31, "Press F10 to Quit"));
  EXPECT_NE(chosen.Output().find(";2;"), std::string::npos);
  EXPECT_EQ(Quit(chosen), 0);
}

TEST_F(ConventionsTest, InTheCLocaleLinesComeFromTheAlternateSetAndNoByteIsEightBit) {
  PtySession s({.program = LABLOX_BINARY,
                .args = {"--no-sound"},
                .folder = dir.string(),
                .env = Env({"LANG=C"}),
                .utf8 = false});
  ASSERT_TRUE(s.WaitForText(23, 31, "Press F10 to Quit")) << s.Row(23);
  ASSERT_TRUE(s.WaitForText(12, 25, "\u2502     Program Information     \u2502")) << s.Row(12);
  EXPECT_EQ(s.Text(8, 25, 3), "\u250C\u2500\u2500");
  for (char c : s.Output()) ASSERT_LT(static_cast<unsigned char>(c), 0x80);
  EXPECT_EQ(Quit(s), 0);
  // The alternate set is left before the terminal is given back.
  const std::size_t last_in = s.Output().rfind("\x1b(0");
  ASSERT_NE(last_in, std::string::npos);
  EXPECT_LT(s.Output().find("\x1b(B", last_in), s.Output().rfind("\x1b[?1049l"));
}

TEST_F(ConventionsTest, ATerminalARowShortIsAskedToGrowAndGivenItsSizeBack) {
  PtySession s({.program = LABLOX_BINARY,
                .args = {"--no-sound"},
                .folder = dir.string(),
                .env = Env(),
                .rows = 24});
  ASSERT_TRUE(s.WaitFor([](const PtySession& t) {
    return t.Output().find("\x1b[8;25;80t") != std::string::npos;
  })) << s.Output();
  // The terminal does as asked, as xterm does: the program learns of it by SIGWINCH.
  s.Resize(25, 80);
  ASSERT_TRUE(s.WaitForText(23, 31, "Press F10 to Quit")) << s.Row(23);
  EXPECT_EQ(Quit(s), 0);
  EXPECT_EQ(SizeRequests(s.Output()), 2);
  const std::size_t back = s.Output().find("\x1b[8;24;80t");
  ASSERT_NE(back, std::string::npos);
  EXPECT_GT(back, s.Output().find("\x1b[8;25;80t"));

  // A terminal of the right size is sent nothing of the kind.
  PtySession enough(
      {.program = LABLOX_BINARY, .args = {"--no-sound"}, .folder = dir.string(), .env = Env()});
  ASSERT_TRUE(enough.WaitForText(23, 31, "Press F10 to Quit"));
  EXPECT_EQ(Quit(enough), 0);
  EXPECT_EQ(SizeRequests(enough.Output()), 0);
}

}  // namespace
}  // namespace lablox::test
