// Mistakes the built program catches as it starts, before the screen, with one line and
// exit status 2: a target of no kind, a CUPS server that is not there or has no such
// queue, an IPP printer that takes neither PDF nor a raw stream; --print-config checking
// its values as a run does; and F10 at the notice to enlarge the terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/command_run.h"
#include "support/eve_printer.h"
#include "support/label_session.h"
#include "support/loopback_listener.h"
#include "support/pty_session.h"
#include "support/temp_folder.h"
#include "support/terminal_given_back.h"

namespace lablox::test {
namespace {

namespace fs = std::filesystem;

const std::string kList =
    "Name,Street,City,State,Zip\n"
    "Ada Lovelace,12 Main Street,Springfield,IL,62701\n";

struct StartChecksTest : ::testing::Test {
  TempFolder folder{"start-checks"};
  TempFolder config{"start-checks-config"};
  void SetUp() override {
    folder.Write("RETADDRS.TXT", "LABLOX Works\r\n17 Sample Street\r\n");
    folder.Write("list.csv", kList);
    fs::create_directories(config / "lablox");
  }
  void Settings(const std::string& text) const {
    std::ofstream(config / "lablox" / "config", std::ios::binary) << text;
  }
  // lablox with the test's own config folder and the environment given.
  CommandResult Lablox(const std::vector<std::string>& args,
                       const std::vector<std::string>& env = {}) const {
    std::vector<std::string> all = {"XDG_CONFIG_HOME=" + config.path().string()};
    all.insert(all.end(), env.begin(), env.end());
    all.push_back(LABLOX_BINARY);
    all.insert(all.end(), args.begin(), args.end());
    return RunCommand("/usr/bin/env", all, folder.path());
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

const std::string kKinds = "(the kinds are socket://, cups:, ipp://, ipps://, pdf:, png:)";

TEST_F(StartChecksTest, ATargetOfNoKindIsRefusedAndDotSlashNamesSuchAFile) {
  const std::vector<std::string> before = Files();
  const CommandResult typo = Lablox({"--merge", "list.csv", "--printer", "cupz:h1q"});
  EXPECT_EQ(typo.status, 2);
  EXPECT_EQ(typo.err, "lablox: printer target cupz:h1q: cupz: is no kind of target " + kKinds +
                          "; a file of this name is ./cupz:h1q\n");
  EXPECT_EQ(Files(), before);  // no file made

  // The settings file's printer is checked the same way.
  Settings("printer = ipp:office\n");
  const CommandResult set = Lablox({"--merge", "list.csv"});
  EXPECT_EQ(set.status, 2);
  EXPECT_EQ(set.err,
            "lablox: printer target ipp:office: ipp targets are written ipp://...; a file of "
            "this name is ./ipp:office\n");

  const CommandResult file = Lablox({"--merge", "list.csv", "--printer", "./cupz:h1q"});
  EXPECT_EQ(file.status, 0) << file.err;
  const std::string bytes = folder.Read("cupz:h1q");
  EXPECT_EQ(bytes.substr(0, 4), "\x1bO\x1b@");  // the printer's reset, then the job
  EXPECT_NE(bytes.find("Ada Lovelace"), std::string::npos);
}

TEST_F(StartChecksTest, ACupsServerThatIsNotThereIsRefusedWithTheReason) {
  int closed = 0;
  {
    const Listener gone;  // a port nobody listens on once it is closed
    closed = gone.port();
  }
  const std::string server = "localhost:" + std::to_string(closed);
  for (const char* target : {"cups:Office", "cups:"}) {
    const CommandResult r =
        Lablox({"--merge", "list.csv", "--printer", target}, {"CUPS_SERVER=" + server});
    EXPECT_EQ(r.status, 2) << target;
    EXPECT_EQ(r.err.rfind(std::string("lablox: printer target ") + target +
                              ": CUPS is not reachable: cannot connect to " + server,
                          0),
              0u)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

int PortOf(const EvePrinter& printer) {
  const std::string uri = printer.Uri();  // ipp://localhost:PORT/ipp/print
  const std::size_t colon = uri.rfind(':');
  return std::stoi(uri.substr(colon + 1, uri.find('/', colon) - colon - 1));
}

TEST_F(StartChecksTest, AServerWithoutTheQueueIsRefusedAtStart) {
  // An IPP server answers CUPS's question for a queue as CUPS does for one it lacks:
  // ippeveprinter serves its own printer only.
  EvePrinter server("application/pdf", "");
  if (!server.problem().empty()) GTEST_SKIP() << server.problem();
  const CommandResult r = Lablox({"--merge", "list.csv", "--printer", "cups:nosuchq"},
                                 {"CUPS_SERVER=localhost:" + std::to_string(PortOf(server))});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "lablox: printer target cups:nosuchq: no printer named nosuchq: The printer or class "
            "does not exist.\n");
  EXPECT_TRUE(server.Documents().empty());
}

TEST_F(StartChecksTest, APrinterTakingNeitherPdfNorARawStreamIsRefusedAtStart) {
  // (With -f, ippeveprinter adds application/octet-stream to the formats it lists; its
  // attributes file lists these first, and only these are read.)
  EvePrinter printer("image/pwg-raster,image/urf", "na_letter_8.5x11in");
  if (!printer.problem().empty()) GTEST_SKIP() << printer.problem();
  const CommandResult r = Lablox({"--merge", "list.csv", "--printer", printer.Uri()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "lablox: printer target " + printer.Uri() +
                       ": the printer takes neither PDF nor a raw stream (it takes "
                       "image/pwg-raster, image/urf)\n");
  EXPECT_TRUE(printer.Documents().empty());
  // ?raw chooses over what the printer says: the run goes, and its job tells.
  const CommandResult forced = Lablox({"--merge", "list.csv", "--printer", printer.Uri() + "?raw"});
  EXPECT_NE(forced.status, 2) << forced.err;
  EXPECT_NE(forced.err.find("sent to " + printer.Uri()), std::string::npos) << forced.err;
}

TEST_F(StartChecksTest, PrintConfigChecksItsValuesAsARunDoes) {
  struct Case {
    const char* what;
    std::string settings;
    std::vector<std::string> args;
    std::string err;  // "": the values are good
  } cases[] = {
      {"a sheet of no template", "sheet = avery-9999\n", {}, "there is no sheet template"},
      {"a printer in a missing folder",
       "printer = missing/labels.prn\n",
       {},
       "lablox: printer target missing/labels.prn: the folder missing does not exist\n"},
      {"a target of no kind", "", {"--printer", "cupz:h1q"}, "cupz: is no kind of target"},
      {"a sheet on a device",
       "",
       {"--sheet", "avery-5163", "--printer", "/dev/null"},
       "makes no pages"},
      {"good values", "printer = out.prn\nsheet = avery-5163\n", {}, ""},
      {"the list of sheets asked for", "", {"--sheet", "list"}, ""},
  };
  for (const Case& c : cases) {
    Settings(c.settings);
    std::vector<std::string> shown = c.args;
    shown.push_back("--print-config");
    const CommandResult shown_config = Lablox(shown);
    EXPECT_NE(shown_config.out.find("# The settings in effect"), std::string::npos) << c.what;
    if (c.err.empty()) {
      EXPECT_EQ(shown_config.status, 0) << c.what << ": " << shown_config.err;
      EXPECT_EQ(shown_config.err, "") << c.what;
      continue;
    }
    EXPECT_EQ(shown_config.status, 2) << c.what;
    EXPECT_NE(shown_config.err.find(c.err), std::string::npos)
        << c.what << ": " << shown_config.err;
    // The same line a run refuses with.
    std::vector<std::string> run = c.args;
    run.insert(run.end(), {"--merge", "list.csv"});
    const CommandResult refused = Lablox(run);
    EXPECT_EQ(refused.status, 2) << c.what;
    EXPECT_EQ(shown_config.err, refused.err) << c.what;
  }
}

bool NoticeShows(const PtySession& s) {
  for (int row = 1; row <= 24; ++row) {
    if (s.Row(row).find("Please enlarge this window") != std::string::npos) return true;
  }
  return false;
}

TEST_F(StartChecksTest, F10AtTheNoticeToEnlargeTheTerminalEndsAtOnce) {
  const termios fresh = FreshMode();
  {
    SCOPED_TRACE("started at 80 x 24");
    PtySession s({.program = LABLOX_BINARY,
                  .args = {"--no-sound"},
                  .folder = folder.path().string(),
                  .rows = 24});
    ASSERT_TRUE(s.WaitFor(NoticeShows)) << s.Output();
    s.Send("\x1b[21~");
    EXPECT_EQ(s.Wait(10), 0);
    termios after{};
    ASSERT_TRUE(s.ReadMode(after));
    ExpectSameMode(after, fresh);
    ExpectTerminalGivenBack(s.Output());
    EXPECT_EQ(AfterTheScreen(s), "");  // nothing printed, nothing to say
  }
  {
    SCOPED_TRACE("made smaller after printing");
    PtySession s(
        {.program = LABLOX_BINARY, .args = {"--no-sound"}, .folder = folder.path().string()});
    ASSERT_TRUE(s.WaitForText(9, 25, kMenuItem1));
    ASSERT_TRUE(PrintLabels(s, 2));
    s.Resize(24, 80);
    ASSERT_TRUE(s.WaitFor(NoticeShows));
    s.Send("\x1b[21~");
    EXPECT_EQ(s.Wait(10), 0);
    termios after{};
    ASSERT_TRUE(s.ReadMode(after));
    ExpectSameMode(after, fresh);
    ExpectTerminalGivenBack(s.Output());
    EXPECT_EQ(AfterTheScreen(s),
              "lablox: 2 labels (4.0 x 2.0) sent to labels.prn, preview labels.pdf\n");
  }
}

}  // namespace
}  // namespace lablox::test
