// The built program ended by a signal in a pseudo-terminal, on a screen and in the middle
// of a print job: the terminal comes back exactly as it was, and the printer holds what
// was sent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "support/addressee_form_start.h"
#include "support/pty_session.h"
#include "support/temp_folder.h"
#include "support/terminal_given_back.h"

namespace lablox::test {
namespace {

namespace fs = std::filesystem;

struct SignalCase {
  int signo;
  const char* name;
};
constexpr SignalCase kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};

TEST(EndToEndSignals, OnTheAddresseeFormTheTerminalComesBackExactly) {
  const termios fresh = FreshMode();
  for (const SignalCase& c : kSignals) {
    SCOPED_TRACE(c.name);
    TempFolder folder{"e2e_signal"};
    fs::copy_file(fs::path(LABLOX_DEMO_DIR) / "RETADDRS.TXT", folder.path() / "RETADDRS.TXT");
    PtySession s({.program = LABLOX_BINARY,
                  .args = {"--printer", "out.prn", "--no-sound"},
                  .folder = folder.path().string()});
    ASSERT_TRUE(StartAddresseeForm(s, 1));
    s.Send("Half a na");
    ASSERT_TRUE(s.WaitForText(8, 31, "Half a na"));
    ::kill(s.pid(), c.signo);
    EXPECT_EQ(s.Wait(), 128 + c.signo);
    termios after{};
    ASSERT_TRUE(s.ReadMode(after));
    ExpectSameMode(after, fresh);
    ExpectTerminalGivenBack(s.Output());
  }
}

TEST(EndToEndSignals, InAPrintJobThePrinterHoldsEveryStepSent) {
  const termios fresh = FreshMode();
  for (const SignalCase& c : kSignals) {
    SCOPED_TRACE(c.name);
    TempFolder folder{"e2e_signal_print"};
    fs::copy_file(fs::path(LABLOX_DEMO_DIR) / "RETADDRS.TXT", folder.path() / "RETADDRS.TXT");
    PtySession s({.program = LABLOX_BINARY,
                  .args = {"--printer", "out.prn", "--no-sound"},
                  .folder = folder.path().string()});
    ASSERT_TRUE(StartAddresseeForm(s, 1));
    s.Send("Ada\r\r\r1 Way\rTown\roh450001234Note\r");
    ASSERT_TRUE(s.WaitForText(10, 17, "How many labels do you want to print? (1-99)"));
    // The prompt empties the type-ahead once it shows: type until the field takes the digit.
    for (int tries = 0; tries < 5; ++tries) {
      s.Send("5");
      if (s.WaitForText(10, 62, " 5", 1.0)) break;  // right-aligned in its two places
    }
    s.Send("\r");
    // The job's set-up has gone to the printer; the alignment prompt waits.
    ASSERT_TRUE(s.WaitForText(17, 25, "    Hit ANY KEY to continue   "));
    const std::string before = folder.Read("out.prn");
    ::kill(s.pid(), c.signo);
    EXPECT_EQ(s.Wait(), 128 + c.signo);
    // Every step sent is there whole, and nothing came after the signal.
    EXPECT_EQ(folder.Read("out.prn"), before);
    EXPECT_EQ(before.substr(0, 4), "\x1bO\x1b@");
    EXPECT_EQ(before.substr(before.size() - 2),
              "\x1b"
              "8");
    termios after{};
    ASSERT_TRUE(s.ReadMode(after));
    ExpectSameMode(after, fresh);
    ExpectTerminalGivenBack(s.Output());
  }
}

TEST(EndToEndSignals, OneSignalEndsItWhileTheTerminalReadsNothing) {
  const termios fresh = FreshMode();
  for (const SignalCase& c : kSignals) {
    SCOPED_TRACE(c.name);
    TempFolder folder{"e2e_signal_unread"};
    PtySession s({.program = LABLOX_BINARY,
                  .args = {"--printer", "out.prn", "--no-sound"},
                  .folder = folder.path().string()});
    ASSERT_TRUE(s.WaitForText(23, 31, "Press F10 to Quit"));
    // The terminal stops reading; each F3 repaints the whole screen, until the program's
    // output fills the terminal and its next frame cannot go. (Presses that come together
    // count once, so they come apart.)
    for (int i = 0; i < 60; ++i) {
      s.Send("\x1bOR");
      EXPECT_FALSE(s.WaitUnread(0.02));
    }
    ::kill(s.pid(), c.signo);
    EXPECT_EQ(s.WaitUnread(10), 128 + c.signo);
    termios after{};
    ASSERT_TRUE(s.ReadMode(after));
    ExpectSameMode(after, fresh);
  }
}

}  // namespace
}  // namespace lablox::test
