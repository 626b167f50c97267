/*
 * Runs the terminal backend against pseudo-terminals and looks at both ends: the terminal settings
 * on the slave side, and on the master side the raw bytes and the screen an emulator makes of
 * them. In-process tests write through a backend on the slave, then pump the master, since nothing
 * shows in the log or the emulator until it has been read. What the backend sends on leaving
 * appears after its scope has closed. Signals, stops, the environment and the controlling terminal
 * need a process of their own, so those tests fork and judge by the screen and the exit status.
 */
#include "platform/terminal/terminal_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/environment.h"
#include "platform/screen.h"
#include "platform/steps.h"
#include "platform/terminal/tty_mode.h"
#include "support/size_requests.h"
#include "support/vterm_view.h"

namespace lablox {
namespace {

using test::SizeRequests;
using test::VtermView;

// Widens byte by byte, one code point each, which is right for ASCII; a two-byte UTF-8 letter
// would come out as two characters.
std::u32string U32(std::string_view ascii) {
  return {ascii.begin(), ascii.end()};
}

// Seconds on a clock that setting the system time does not move, so a guard built on it neither
// fires early nor hangs.
double Monotonic() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A pseudo-terminal; the test reads the program's output from the master side into a
// terminal emulator and types on it.
class Pty {
 public:
  // The emulator and the kernel's window size get the same numbers, so a program that asks the
  // terminal for its size lays out for the screen the test inspects.
  Pty(int rows = kRows, int cols = kCols) : vt(rows, cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
    // A master that does not block lets ReadUntil drain what is there and go back to testing its
    // condition.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  }
  // A descriptor of -1 counts as closed already. Whoever closes one early must set it to -1, or
  // the number, perhaps reused by then, would be closed twice.
  ~Pty() {
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }

  // The bytes pass through the terminal's driver as real typing does: while ISIG is on, \x03
  // becomes SIGINT for the foreground group and is not read as input.
  void Type(std::string_view bytes) const {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Reads output until done() holds, the other side is gone, or (a guard against hanging
  // only) ten seconds pass. Sleeps in poll(2) meanwhile.
  bool ReadUntil(const std::function<bool()>& done) {
    double give_up = Monotonic() + 10;
    while (!done()) {
      // The condition is tested before this line, so output that arrived together with the hang-up
      // still counts.
      if (closed || Monotonic() > give_up) return false;
      pollfd in{master, POLLIN, 0};
      // Waking at least every 100 ms lets a condition that no output announces, such as a stopped
      // process, be tested again.
      poll(&in, 1, 100);
      char buffer[4096];
      ssize_t got;
      // Drains all that is waiting; with the other side still open the loop normally ends on -1
      // with EAGAIN.
      while ((got = read(master, buffer, sizeof buffer)) > 0) {
        std::string_view bytes(buffer, static_cast<std::size_t>(got));
        output.append(bytes);
        vt.Write(bytes);
      }
      // On Linux, reading a master whose slave side has no open descriptor left fails with EIO, so
      // this is the ordinary way to learn that a program has gone.
      if (got < 0 && errno != EAGAIN && errno != EINTR) closed = true;
      if (got == 0) closed = true;
    }
    return true;
  }

  // Reads everything written to the slave side so far: a marker written after it marks
  // the end.
  void Sync() {
    // Framed as an operating system command, ESC ] to BEL, so the emulator, which is fed it too,
    // does not print it as text. The terminal keeps the order of writes, so whatever was written
    // earlier has been read once this turns up.
    static constexpr std::string_view kMarker = "\x1b]lablox-sync\x07";
    ASSERT_EQ(write(slave, kMarker.data(), kMarker.size()), static_cast<ssize_t>(kMarker.size()));
    std::size_t from = output.size();
    ASSERT_TRUE(ReadUntil([&] { return output.find(kMarker, from) != std::string::npos; }));
    // With the marker cut out, tests can compare the tail of the output exactly.
    output.erase(output.find(kMarker, from), kMarker.size());
  }

  // Searches the raw bytes, not the emulated screen. To wait for a repeat of something already
  // sent, take output.size() before the action and pass it as from.
  bool ReadUntilOutput(std::string_view text, std::size_t from = 0) {
    return ReadUntil([&] { return output.find(text, from) != std::string::npos; });
  }

  int master = -1;
  int slave = -1;
  VtermView vt;
  // Raw bytes read since the last clear, without the sync markers.
  std::string output;
  // Set once the slave side is gone and not reset, so later waits fail at once unless their
  // condition holds already.
  bool closed = false;
};

// Fixing the mode keeps the in-process tests independent of the TERM and COLORTERM of whoever runs
// them.
TerminalOptions TrueColour() {
  TerminalOptions options;
  options.colour_override = ColourMode::kTrue;
  return options;
}

// Waits (never past a guard of ten seconds) until the backend has delivered count keys.
std::vector<Key> WaitForKeys(TerminalBackend& backend, std::size_t count) {
  // Keys pile up over several polls. The result can be longer than count when one poll brings
  // more, or shorter when the guard runs out, so callers compare the whole vector. A ProgramEnd
  // passes through to the caller.
  std::vector<Key> keys;
  double give_up = backend.Now() + 10;
  while (keys.size() < count && backend.Now() < give_up) {
    backend.WaitUntil(give_up);
    backend.Poll(keys);
  }
  return keys;
}

// The backend is left to the tests as a local, so it is destroyed, and writes its farewell, while
// the fixture's terminal is still open.
class TerminalBackendPtyTest : public ::testing::Test {
 protected:
  Pty pty;
  Steps steps;
  Screen screen{steps};
};

TEST_F(TerminalBackendPtyTest, TakesTheTerminalAndGivesItBack) {
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
  // Status flags such as O_NONBLOCK belong to the open file, which a shell may share, so a
  // leftover one would outlive the program.
  int flags_before = fcntl(pty.slave, F_GETFL);
  {
    TerminalBackend backend(TrueColour(), TerminalDevice{pty.slave, pty.slave, 25, 80});
    termios raw{};
    ASSERT_EQ(tcgetattr(pty.slave, &raw), 0);
    // Without ICANON and ECHO, bytes arrive as typed, with no wait for Enter and no echo over the
    // screen. ISIG stays on, so Ctrl+C and Ctrl+Z still reach the program as signals.
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | IEXTEN), 0u);
    EXPECT_NE(raw.c_lflag & ISIG, 0u);
    // Without ICRNL, Enter stays 13 and does not turn into 10; without IXON, Ctrl+S and Ctrl+Q are
    // input and do not halt the output.
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    pty.Sync();
    EXPECT_TRUE(pty.vt.AltScreen());
    EXPECT_FALSE(pty.vt.CursorVisible());
    EXPECT_FALSE(backend.StartsMonochrome());
  }
  termios after{};
  ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(fcntl(pty.slave, F_GETFL), flags_before);
  pty.Sync();
  EXPECT_FALSE(pty.vt.AltScreen());
  EXPECT_TRUE(pty.vt.CursorVisible());
  // Nothing may follow the leave sequence, or it would land on the user's own screen.
  EXPECT_EQ(pty.output.substr(pty.output.size() - kLeaveScreen.size()), kLeaveScreen);
}

// A terminal smaller than the screen is asked to grow before the notice shows, and for its
// size back at the end; the test's terminal honours the request as xterm does.
TEST(TerminalBackendSize, ASmallTerminalIsAskedToGrowAndGivenItsSizeBack) {
  // The request is CSI 8 ; rows ; columns t, and a dimension that is already large enough is kept:
  // 24x120 asks for 25 by 120, not 25 by 80.
  struct Case {
    int rows;
    int cols;
    std::string asked;  // empty: nothing asked
    bool honoured;
    std::string given_back;
  } cases[] = {
      {24, 80, "\x1b[8;25;80t", true, "\x1b[8;24;80t"},
      {25, 60, "\x1b[8;25;80t", true, "\x1b[8;25;60t"},
      {24, 120, "\x1b[8;25;120t", true, "\x1b[8;24;120t"},
      {24, 80, "\x1b[8;25;80t", false, ""},
      {25, 80, "", true, ""},
      {50, 132, "", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols));
    Pty pty(c.rows, c.cols);
    Steps steps;
    Screen screen{steps};
    screen.Locate(1, 1);
    screen.Print("Label text");
    {
      TerminalBackend backend(TrueColour(), TerminalDevice{pty.slave, pty.slave, c.rows, c.cols});
      backend.Present(screen, false);
      pty.Sync();
      const std::size_t notice = pty.output.find("Please enlarge");
      if (c.asked.empty()) {
        EXPECT_EQ(SizeRequests(pty.output), 0);
      } else {
        // The order matters: the request must go out before the notice is drawn.
        const std::size_t asked = pty.output.find(c.asked);
        ASSERT_NE(asked, std::string::npos);
        ASSERT_NE(notice, std::string::npos);
        EXPECT_LT(asked, notice);
        EXPECT_EQ(SizeRequests(pty.output), 1);
      }
      // The test plays the terminal that obeys: it resizes the emulator and tells the backend. The
      // label then has to appear without another Present.
      if (c.honoured && !c.asked.empty()) {
        pty.vt.Resize(kRows, std::max(c.cols, kCols));
        backend.Resize(kRows, std::max(c.cols, kCols));
        pty.Sync();
        EXPECT_EQ(pty.vt.Text(1, 1, 10), U"Label text");
      }
      // Clearing here leaves just what the backend sends while ending for the checks after the
      // scope.
      pty.output.clear();
    }
    pty.Sync();
    // Also the case of the terminal that ignored the request: its size did not change, so there is
    // nothing to give back.
    if (c.given_back.empty()) {
      EXPECT_EQ(SizeRequests(pty.output), 0);
    } else {
      EXPECT_EQ(SizeRequests(pty.output), 1);
      const std::size_t back = pty.output.find(c.given_back);
      ASSERT_NE(back, std::string::npos);
      // Still on the program's screen, before the terminal is put back.
      EXPECT_LT(back, pty.output.find(kLeaveScreen));
    }
  }
  // One the user has resized since is left as the user made it.
  Pty pty(24, 80);
  {
    TerminalBackend backend(TrueColour(), TerminalDevice{pty.slave, pty.slave, 24, 80});
    // 40x100 is not the 25x80 that was asked for, so it counts as the user's choice, and the end
    // must send no request.
    backend.Resize(40, 100);
    pty.Sync();
    pty.output.clear();
  }
  pty.Sync();
  EXPECT_EQ(SizeRequests(pty.output), 0);
}

TEST_F(TerminalBackendPtyTest, PresentedScreenArrives) {
  TerminalBackend backend(TrueColour(), TerminalDevice{pty.slave, pty.slave, 25, 80});
  screen.Colour(14, 1);
  screen.Locate(3, 5);
  // The screen holds code page 437 bytes, and the terminal must get their Unicode forms: 0xC9
  // arrives as U+2554, 0xCD as U+2550 and 0xBB as U+2557.
  screen.Print("\xC9\xCD LABLOX \xCD\xBB");
  screen.Locate(10, 2);
  backend.Present(screen, true);
  pty.Sync();
  EXPECT_EQ(pty.vt.Text(3, 5, 12), U"\u2554\u2550 LABLOX \u2550\u2557");
  // Column 7 is the blank after the two frame characters in columns 5 and 6. Even a blank must
  // carry colour 14 on 1, bright yellow on blue.
  VTermScreenCell cell = pty.vt.Cell(3, 7);
  EXPECT_EQ((Rgb{cell.fg.rgb.red, cell.fg.rgb.green, cell.fg.rgb.blue}), (Rgb{0xFF, 0xFF, 0x55}));
  EXPECT_EQ((Rgb{cell.bg.rgb.red, cell.bg.rgb.green, cell.bg.rgb.blue}), (Rgb{0x00, 0x00, 0xAA}));
  // The cursor belongs where the last Locate put it, not where drawing the text left it.
  EXPECT_EQ(pty.vt.CursorRow(), 10);
  EXPECT_EQ(pty.vt.CursorCol(), 2);
  EXPECT_TRUE(pty.vt.CursorVisible());

  // Frames in quick succession are all shown, none dropped.
  screen.Locate(5, 1);
  screen.Print("first");
  backend.Present(screen, true);
  screen.Locate(5, 1);
  screen.Print("again");
  backend.Present(screen, true);
  pty.Sync();
  // The emulator shows just the latest state, so the raw bytes have to prove that the earlier
  // frame was sent.
  EXPECT_NE(pty.output.find("first"), std::string::npos);
  EXPECT_EQ(pty.vt.Text(5, 1, 5), U"again");
}

TEST_F(TerminalBackendPtyTest, ResizeShowsNoticeThenRepaintsWithoutNewFrame) {
  TerminalBackend backend(TrueColour(), TerminalDevice{pty.slave, pty.slave, 25, 80});
  screen.Locate(1, 1);
  screen.Print("Label text");
  backend.Present(screen, true);
  // This tells the backend alone; the emulator stays at 25x80, so the label disappears because the
  // backend cleared it, not because the screen shrank.
  backend.Resize(20, 60);
  pty.Sync();
  EXPECT_EQ(pty.vt.Text(1, 1, 10), U32("          "));
  bool notice = false;
  for (int row = 1; row <= 20; ++row) {
    std::u32string line = pty.vt.Text(row, 1, 60);
    notice = notice || line.find(U"enlarge") != std::u32string::npos;
  }
  EXPECT_TRUE(notice);
  // No Present follows, so the label can come only from the frame the backend kept.
  backend.Resize(25, 80);
  pty.Sync();
  EXPECT_EQ(pty.vt.Text(1, 1, 10), U"Label text");
}

TEST_F(TerminalBackendPtyTest, TypedBytesBecomeKeys) {
  TerminalBackend backend(TrueColour(), TerminalDevice{pty.slave, pty.slave, 25, 80});
  // Seven keys from fifteen or more bytes: a, b, Up as CSI A, the two UTF-8 bytes of U+00E9 as one
  // key with code page 437 number 130, Enter as 13, Ctrl+Left as CSI 1;5 D, and F1 as ESC O P.
  pty.Type("ab\x1b[A\xc3\xa9\r\x1b[1;5D\x1bOP");
  std::vector<Key> keys = WaitForKeys(backend, 7);
  EXPECT_EQ(keys, (std::vector<Key>{Key::Char('a'), Key::Char('b'), Key::Extended(scan::kUp),
                                    Key::Char(130), Key::Char(13), Key::Extended(scan::kCtrlLeft),
                                    Key::Extended(scan::kF1)}));
}

// The cases sit on the border: one row short and one column short are each enough to hide the
// screen, while exactly 25x80 is not.
TEST(TerminalBackendSize, F10EndsTheProgramOnlyWhileTheNoticeHidesTheScreen) {
  struct Case {
    int rows;
    int cols;
    bool ends;
  } cases[] = {{24, 80, true}, {25, 79, true}, {25, 80, false}, {30, 100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols));
    Pty pty(c.rows, c.cols);
    TerminalBackend backend(TrueColour(), TerminalDevice{pty.slave, pty.slave, c.rows, c.cols});
    // Other keys go to the program as ever, small or not.
    pty.Type("a");
    EXPECT_EQ(WaitForKeys(backend, 1), std::vector<Key>{Key::Char('a')});
    pty.Type("\x1b[21~");
    if (c.ends) {
      try {
        // The end comes as an exception out of the wait or the poll. A normal return means F10 was
        // passed on or lost, which the next line reports.
        WaitForKeys(backend, 1);
        ADD_FAILURE() << "F10 did not end the program";
      } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 0);
        EXPECT_TRUE(end.message.empty());
      }
    } else {
      EXPECT_EQ(WaitForKeys(backend, 1), std::vector<Key>{Key::Extended(scan::kF10)});
    }
  }
}

TEST_F(TerminalBackendPtyTest, KeyboardModesOnWhileRunningAndOffBeforeLeaving) {
  {
    TerminalBackend backend(TrueColour(), TerminalDevice{pty.slave, pty.slave, 25, 80});
    pty.Sync();
    EXPECT_NE(pty.output.find(kKeyboardModes), std::string::npos);
  }
  pty.Sync();
  std::size_t off = pty.output.rfind(kKeyboardModesOff);
  ASSERT_NE(off, std::string::npos);
  // Comparing the whole rest proves that the modes go off directly before leaving and that nothing
  // follows. This terminal has answered no question, so the end asks none; compare
  // LateRepliesAndKeysNeverReachTheShell.
  EXPECT_EQ(pty.output.substr(off), std::string(kKeyboardModesOff) + std::string(kLeaveScreen));
}

TEST_F(TerminalBackendPtyTest, LinuxConsoleGetsItsOwnResetAndNoXtermModes) {
  {
    TerminalDevice console{pty.slave, pty.slave, 25, 80};
    // Set by hand, since a pseudo-terminal is not a Linux console.
    console.linux_console = true;
    TerminalBackend backend(TrueColour(), console);
    pty.Sync();
    EXPECT_EQ(pty.output.find(kKeyboardModes), std::string::npos);
  }
  pty.Sync();
  EXPECT_EQ(pty.output.find(kKeyboardModesOff), std::string::npos);
  EXPECT_NE(pty.output.find(std::string(kConsoleReset) + std::string(kLeaveScreen)),
            std::string::npos);
}

TEST_F(TerminalBackendPtyTest, LateRepliesAndKeysNeverReachTheShell) {
  {
    TerminalBackend backend(TrueColour(), TerminalDevice{pty.slave, pty.slave, 25, 80});
    pty.Type("\x1b[?29u\x1b[?62;22c");  // the answers to the start's questions
    std::vector<Key> keys;
    pty.Type("q");
    keys = WaitForKeys(backend, 1);
    // Getting q alone shows that the two replies typed before it were swallowed and not passed on
    // as keys.
    ASSERT_EQ(keys, std::vector<Key>{Key::Char('q')});
    // Typed and answered while the program ends: the end's own question is answered after
    // a key, and more follows that answer.
    pty.Type("xy\x1b[1;5D\x1b[?62;22c\x1b[97;65ulate");
  }
  char buffer[64];
  int flags = fcntl(pty.slave, F_GETFL);
  // Without O_NONBLOCK the read would hang in the very case the test hopes for, an empty input.
  fcntl(pty.slave, F_SETFL, flags | O_NONBLOCK);
  ssize_t got = read(pty.slave, buffer, sizeof buffer);
  fcntl(pty.slave, F_SETFL, flags);
  EXPECT_LE(got, 0) << std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
  pty.Sync();
  // The end asked once more, as the terminal had answered at the start.
  EXPECT_NE(pty.output.find(std::string(kLeaveScreen) + std::string(kAskAttributes)),
            std::string::npos);
}

TEST_F(TerminalBackendPtyTest, KittyLockBitsAreTheLockKeys) {
  TerminalBackend backend(TrueColour(), TerminalDevice{pty.slave, pty.slave, 25, 80});
  // Before any report the locks are unknown, which is kept apart from off.
  LockKeys before = backend.ReadLockKeys();
  EXPECT_FALSE(before.caps.has_value());
  EXPECT_FALSE(before.num.has_value());
  // The number after the semicolon is one plus the modifier bits, with 64 for Caps Lock and 128
  // for Num Lock. Here 65 is 1 + 64: Caps Lock on, Num Lock off, so code 97 arrives as A.
  pty.Type("\x1b[?29u\x1b[97;65u");
  std::vector<Key> keys = WaitForKeys(backend, 1);
  EXPECT_EQ(keys, std::vector<Key>{Key::Char('A')});
  LockKeys locks = backend.ReadLockKeys();
  EXPECT_EQ(locks.caps, std::optional<bool>(true));
  EXPECT_EQ(locks.num, std::optional<bool>(false));
  // 129 is 1 + 128, so both locks flip. An arrow key carries the bits just as a letter does.
  pty.Type("\x1b[1;129D");
  keys = WaitForKeys(backend, 1);
  EXPECT_EQ(keys, std::vector<Key>{Key::Extended(scan::kLeft)});
  locks = backend.ReadLockKeys();
  EXPECT_EQ(locks.caps, std::optional<bool>(false));
  EXPECT_EQ(locks.num, std::optional<bool>(true));
}

TEST_F(TerminalBackendPtyTest, LoneEscIsDecidedWhileWaiting) {
  TerminalOptions options = TrueColour();
  // ESC also begins the longer key sequences, so only silence tells a lone one apart. A short
  // delay keeps the test quick.
  options.escape_delay_ms = 20;
  TerminalBackend backend(options, TerminalDevice{pty.slave, pty.slave, 25, 80});
  pty.Type("\x1b");
  std::vector<Key> keys = WaitForKeys(backend, 1);
  EXPECT_EQ(keys, std::vector<Key>{Key::Char(kEscChar)});
}

TEST_F(TerminalBackendPtyTest, WaitWithoutInputReturnsAtTheDeadline) {
  TerminalBackend backend(TrueColour(), TerminalDevice{pty.slave, pty.slave, 25, 80});
  double deadline = backend.Now() + 0.05;
  backend.WaitUntil(deadline);
  EXPECT_GE(backend.Now(), deadline);
  std::vector<Key> keys;
  backend.Poll(keys);
  EXPECT_TRUE(keys.empty());

  // A deadline already past returns at once.
  backend.WaitUntil(backend.Now() - 1);
  backend.Poll(keys);
  EXPECT_TRUE(keys.empty());
}

TEST_F(TerminalBackendPtyTest, HangUpEndsTheProgram) {
  TerminalBackend backend(TrueColour(), TerminalDevice{pty.slave, pty.slave, 25, 80});
  // The pseudo-terminal is not this process's controlling terminal, so no SIGHUP is delivered; the
  // backend has to notice the hang-up on the descriptor and end with the status the signal would
  // give.
  close(pty.master);
  pty.master = -1;
  std::vector<Key> keys;
  try {
    backend.WaitUntil(kForever);
    backend.Poll(keys);
    FAIL() << "no end after the hang-up";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 128 + SIGHUP);
  }
}

TEST_F(TerminalBackendPtyTest, MonochromeWhenForcedOrChosen) {
  TerminalOptions forced;
  forced.force_mono = true;
  {
    TerminalBackend backend(forced, TerminalDevice{pty.slave, pty.slave, 25, 80});
    EXPECT_TRUE(backend.StartsMonochrome());
    EXPECT_EQ(backend.colour_mode(), ColourMode::kMono);
  }
  TerminalOptions mono_override;
  mono_override.colour_override = ColourMode::kMono;
  TerminalBackend backend(mono_override, TerminalDevice{pty.slave, pty.slave, 25, 80});
  EXPECT_TRUE(backend.StartsMonochrome());
}

// The program on a terminal of its own, in its own foreground process group under a
// session leader that stands in for the shell, so that job control works as for a user.
class TerminalChild {
 public:
  using Body = std::function<int()>;

  // Three processes result: the test, the session leader and the program. The program is the
  // leader's child, not the test's, so its number comes back through a pipe and its exit status
  // through the leader's.
  TerminalChild(const Body& body, std::vector<std::string> env = {}) {
    int report[2];
    if (pipe(report) != 0) throw std::runtime_error("pipe");
    leader_ = fork();
    if (leader_ == 0) {
      close(report[0]);
      // Only a session leader without a controlling terminal can acquire one, so this must come
      // before TIOCSCTTY.
      setsid();
      ioctl(pty.slave, TIOCSCTTY, 0);
      for (int fd = 0; fd <= 2; ++fd) dup2(pty.slave, fd);
      close(pty.master);
      pid_t program = fork();
      if (program == 0) {
        // The parent makes the same call on its side, so the group exists whichever process runs
        // first.
        setpgid(0, 0);
        // A background process that calls tcsetpgrp gets SIGTTOU, which would stop it, so the
        // signal is ignored for that one call and then put back for the program.
        std::signal(SIGTTOU, SIG_IGN);
        tcsetpgrp(0, getpid());
        std::signal(SIGTTOU, SIG_DFL);
        rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        // putenv keeps the pointer and does not copy. The strings live in this constructor's
        // frame, which the child does not leave before _exit.
        for (const std::string& var : env) putenv(const_cast<char*>(var.c_str()));
        // _exit skips the exit handlers and the unflushed stdio buffers that fork copied from the
        // test process.
        _exit(body());
      }
      setpgid(program, program);
      [[maybe_unused]] ssize_t sent = write(report[1], &program, sizeof program);
      int status = 0;
      // Without WUNTRACED a stopped program does not end this wait, so the leader stays while a
      // test stops and continues the program.
      while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
      }
      // Follows the shell's custom: death by signal n gives 128 + n, so SIGSEGV, 11, gives 139.
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    close(report[1]);
    // An open slave here would keep the master from seeing the end, and Status() would run into
    // its guard.
    close(pty.slave);
    pty.slave = -1;
    // Blocks until the leader has forked. With the write end closed above, a leader that dies
    // early gives end of file here instead of a hang.
    if (read(report[0], &program_, sizeof program_) != sizeof program_) program_ = -1;
    close(report[0]);
  }

  ~TerminalChild() {
    // An empty status_ means nobody has waited for the leader yet, as when an ASSERT left the test
    // early. Killing the program lets the leader finish, so the wait returns.
    if (leader_ > 0 && !status_) {
      kill(program_, SIGKILL);
      waitpid(leader_, nullptr, 0);
    }
  }

  // The exit status, once the program's side of the terminal has closed.
  int Status() {
    // The condition is never true, so reading goes on until the terminal closes or the guard runs
    // out. Draining also keeps the program from blocking on a full terminal while it ends.
    pty.ReadUntil([] { return false; });
    EXPECT_TRUE(pty.closed) << "the program is still running";
    int status = 0;
    waitpid(leader_, &status, 0);
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return *status_;
  }

  // The program stopped, as seen in /proc (read after its terminal was given back).
  bool Stopped() const {
    FILE* stat = std::fopen(("/proc/" + std::to_string(program_) + "/stat").c_str(), "r");
    if (!stat) return false;
    char state = 0;
    // The fields are number, name and state; the first two are skipped, so a full match counts as
    // 1.
    int scanned = std::fscanf(stat, "%*d %*s %c", &state);
    std::fclose(stat);
    return scanned == 1 && (state == 'T' || state == 't');
  }

  Pty pty;
  pid_t program_ = -1;

 private:
  pid_t leader_ = -1;
  std::optional<int> status_;
};

// What the program does on its terminal: shows READY, then the keys it gets on row 2,
// until q. Ends with ProgramEnd's status, or 2 if it cannot start.
int EchoKeys() {
  try {
    Steps steps;
    Screen screen(steps);
    // Without a device given, the backend has to find its terminal itself, unlike in the tests
    // above.
    TerminalBackend backend(TerminalOptions{});
    screen.Print("READY");
    backend.Present(screen, true);
    // Placed once; later prints carry on from there, so the keys line up along row 2.
    screen.Locate(2, 1);
    for (;;) {
      std::vector<Key> keys;
      backend.WaitUntil(kForever);
      backend.Poll(keys);
      for (Key key : keys) {
        if (key == Key::Char('q')) return 0;
        // Extended keys show as their scan number: Up appears as <72>.
        screen.Print(key.IsExtended() ? "<" + std::to_string(key.scan) + ">"
                                      : std::string(1, static_cast<char>(key.ch)));
      }
      backend.Present(screen, true);
    }
  } catch (const ProgramEnd& end) {
    // By now unwinding has destroyed the backend and restored the terminal. That has to happen
    // before the return, because the child's _exit runs no destructors.
    return end.status;
  } catch (const std::runtime_error&) {
    return 2;
  }
}

const std::vector<std::string> kXterm = {"TERM=xterm-256color", "COLORTERM=truecolor"};

// Asks the emulator and not the byte log, so it also tells whether the text is there again after a
// repaint.
bool ShowsReady(const Pty& pty) {
  return pty.vt.Text(1, 1, 5) == U"READY";
}

TEST(TerminalBackendChildTest, KeysFromTheControllingTerminal) {
  TerminalChild child(EchoKeys, kXterm);
  ASSERT_TRUE(child.pty.ReadUntil([&] { return ShowsReady(child.pty); }));
  EXPECT_TRUE(child.pty.vt.AltScreen());
  VTermScreenCell cell = child.pty.vt.Cell(1, 1);
  EXPECT_TRUE(VTERM_COLOR_IS_RGB(&cell.fg));  // COLORTERM=truecolor
  // Up, End and F10 have scan numbers 72, 79 and 68. F10 is an ordinary key here because the
  // terminal is full size.
  child.pty.Type("hi\x1b[A\x1bOF\x1b[21~");
  ASSERT_TRUE(
      child.pty.ReadUntil([&] { return child.pty.vt.Text(2, 1, 14) == U"hi<72><79><68>"; }));
  child.pty.Type("q");
  EXPECT_EQ(child.Status(), 0);
  EXPECT_FALSE(child.pty.vt.AltScreen());
}

TEST(TerminalBackendChildTest, EndSignalsUnwindAndRestore) {
  const struct {
    const char* name;
    std::function<void(TerminalChild&)> send;
    int status;
  } cases[] = {
      {"SIGTERM", [](TerminalChild& c) { kill(c.program_, SIGTERM); }, 128 + SIGTERM},
      {"SIGHUP", [](TerminalChild& c) { kill(c.program_, SIGHUP); }, 128 + SIGHUP},
      {"Ctrl+C", [](TerminalChild& c) { c.pty.Type("\x03"); }, 128 + SIGINT},
      {"Ctrl+\\", [](TerminalChild& c) { c.pty.Type("\x1c"); }, 128 + SIGQUIT},
      // As the kitty protocol sends them, the terminal's driver never sees them.
      {"kitty Ctrl+C", [](TerminalChild& c) { c.pty.Type("\x1b[99;5u"); }, 128 + SIGINT},
      {"kitty Ctrl+\\", [](TerminalChild& c) { c.pty.Type("\x1b[92;5u"); }, 128 + SIGQUIT},
  };
  // In the kitty cases 99 and 92 are the codes of c and backslash, and 5 is 1 + 4 for Ctrl. The
  // backend must give them the same 130 and 131 that the driver's signals lead to.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalChild child(EchoKeys, kXterm);
    // Waiting for READY makes sure the backend is up; a signal sent before that could find no
    // handler in place.
    ASSERT_TRUE(child.pty.ReadUntil([&] { return ShowsReady(child.pty); }));
    c.send(child);
    EXPECT_EQ(child.Status(), c.status);
    EXPECT_FALSE(child.pty.vt.AltScreen());
    EXPECT_TRUE(child.pty.vt.CursorVisible());
    ASSERT_GE(child.pty.output.size(), kLeaveScreen.size());
    EXPECT_EQ(child.pty.output.substr(child.pty.output.size() - kLeaveScreen.size()), kLeaveScreen);
  }
}

TEST(TerminalBackendChildTest, SecondEndSignalRestoresAndExitsAtOnce) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  // A program that never looks at its input again after the first signal.
  TerminalChild child(
      [&]() -> int {
        Steps steps;
        Screen screen(steps);
        TerminalBackend backend(TerminalOptions{});
        // The end signals wait until the program waits for them, so one sent as soon as
        // READY shows is not taken before the wait begins (and then waited for forever).
        sigset_t ends;
        sigset_t before;
        sigemptyset(&ends);
        sigaddset(&ends, SIGTERM);
        sigaddset(&ends, SIGINT);
        sigprocmask(SIG_BLOCK, &ends, &before);
        screen.Print("READY");
        backend.Present(screen, true);
        for (;;) {
          // Lifts the block and waits in one atomic step, and returns after a handler has run. The
          // byte written next tells the test that the first signal has been taken.
          sigsuspend(&before);
          [[maybe_unused]] ssize_t sent = write(report[1], "w", 1);
        }
      },
      kXterm);
  // With the test's copy of the write end closed, the read below ends if the program dies instead
  // of reporting.
  close(report[1]);
  ASSERT_TRUE(child.pty.ReadUntil([&] { return ShowsReady(child.pty); }));
  kill(child.program_, SIGTERM);
  char woke = 0;
  ASSERT_EQ(read(report[0], &woke, 1), 1);
  EXPECT_TRUE(child.pty.vt.AltScreen());  // nothing restored yet
  kill(child.program_, SIGINT);
  // The status is that of the second signal, 130, not the 143 of the SIGTERM that was merely
  // noted.
  EXPECT_EQ(child.Status(), 128 + SIGINT);
  close(report[0]);
  EXPECT_FALSE(child.pty.vt.AltScreen());
  EXPECT_NE(child.pty.output.find(kLeaveScreen), std::string::npos);
}

TEST(TerminalBackendChildTest, CrashRestoresTheTerminalFirst) {
  TerminalChild child(
      [] {
        Steps steps;
        Screen screen(steps);
        TerminalBackend backend(TerminalOptions{});
        screen.Print("READY");
        backend.Present(screen, true);
        // No unwinding happens on this path, so the backend's destructor cannot do the restoring;
        // it has to be done while the signal is handled.
        std::raise(SIGSEGV);
        return 0;
      },
      kXterm);
  EXPECT_EQ(child.Status(), 128 + SIGSEGV);
  EXPECT_NE(child.pty.output.find("READY"), std::string::npos);
  EXPECT_FALSE(child.pty.vt.AltScreen());
  EXPECT_NE(child.pty.output.find(kLeaveScreen), std::string::npos);
}

TEST(TerminalBackendChildTest, CtrlZStopsWithTheTerminalRestoredAndResumeRepaints) {
  TerminalChild child(EchoKeys, kXterm);
  ASSERT_TRUE(child.pty.ReadUntil([&] { return ShowsReady(child.pty); }));
  // The driver turns Ctrl+Z into SIGTSTP, which a program can catch, so there is a chance to
  // restore the terminal before stopping.
  child.pty.Type("\x1a");
  ASSERT_TRUE(child.pty.ReadUntilOutput(kLeaveScreen));
  EXPECT_FALSE(child.pty.vt.AltScreen());
  // The stop follows the restore; /proc shows it once it has happened.
  ASSERT_TRUE(child.pty.ReadUntil([&] { return child.Stopped(); }));

  // Taken after the stop, so the enter sequence from the program's start cannot satisfy the wait.
  std::size_t from = child.pty.output.size();
  kill(child.program_, SIGCONT);
  ASSERT_TRUE(child.pty.ReadUntilOutput(kEnterScreen, from));
  ASSERT_TRUE(child.pty.ReadUntil([&] { return ShowsReady(child.pty); }));
  EXPECT_TRUE(child.pty.vt.AltScreen());
  child.pty.Type("x");
  ASSERT_TRUE(child.pty.ReadUntil([&] { return child.pty.vt.Text(2, 1, 1) == U"x"; }));
  child.pty.Type("q");
  EXPECT_EQ(child.Status(), 0);
}

TEST(TerminalBackendChildTest, ContinueAfterAStopFromOutsideTakesTheTerminalAgain) {
  TerminalChild child(EchoKeys, kXterm);
  ASSERT_TRUE(child.pty.ReadUntil([&] { return ShowsReady(child.pty); }));
  // SIGSTOP cannot be caught, so the terminal is left as it was, and SIGCONT is the first the
  // program hears of it.
  kill(child.program_, SIGSTOP);
  ASSERT_TRUE(child.pty.ReadUntil([&] { return child.Stopped(); }));
  // Meanwhile someone else used the terminal.
  termios cooked{};
  // On Linux these calls on the master act on the settings of the slave side, which the test
  // itself no longer has open.
  ASSERT_EQ(tcgetattr(child.pty.master, &cooked), 0);
  cooked.c_lflag |= ICANON | ECHO;
  ASSERT_EQ(tcsetattr(child.pty.master, TCSANOW, &cooked), 0);
  // Goes straight into the emulator, as if another program had left the alternate screen and
  // cleared it. READY can then return only through a full repaint.
  child.pty.vt.Write("\x1b[?1049l\x1b[2Jshell");

  std::size_t from = child.pty.output.size();
  kill(child.program_, SIGCONT);
  ASSERT_TRUE(child.pty.ReadUntilOutput(kEnterScreen, from));
  ASSERT_TRUE(child.pty.ReadUntil([&] { return ShowsReady(child.pty); }));
  termios raw{};
  ASSERT_EQ(tcgetattr(child.pty.master, &raw), 0);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u);
  child.pty.Type("q");
  EXPECT_EQ(child.Status(), 0);
}

TEST(TerminalBackendChildTest, WindowChangeRepaints) {
  TerminalChild child(EchoKeys, kXterm);
  ASSERT_TRUE(child.pty.ReadUntil([&] { return ShowsReady(child.pty); }));
  winsize small{};
  small.ws_row = 20;
  small.ws_col = 60;
  // Changing the size on the master sends SIGWINCH to the foreground process group, which is why
  // the child makes its group the foreground one.
  ASSERT_EQ(ioctl(child.pty.master, TIOCSWINSZ, &small), 0);
  ASSERT_TRUE(child.pty.ReadUntilOutput("enlarge"));
  winsize full{};
  full.ws_row = 25;
  full.ws_col = 80;
  std::size_t from = child.pty.output.size();
  ASSERT_EQ(ioctl(child.pty.master, TIOCSWINSZ, &full), 0);
  // The emulator could still hold the old text, so the new bytes themselves must contain READY.
  ASSERT_TRUE(child.pty.ReadUntilOutput("READY", from));
  ASSERT_TRUE(child.pty.ReadUntil([&] { return ShowsReady(child.pty); }));
  child.pty.Type("q");
  EXPECT_EQ(child.Status(), 0);
}

TEST(TerminalBackendChildTest, ColourModeFromTerminfoAndEnvironment) {
  // COLORTERM raises the mode above what terminfo gives, an unknown terminal still gets 16
  // colours, and forcing monochrome wins over both.
  const struct {
    std::vector<std::string> env;
    bool force_mono;
    ColourMode mode;
  } cases[] = {
      {{"TERM=dumb"}, false, ColourMode::kMono},
      {{"TERM=xterm"}, false, ColourMode::k16},
      {{"TERM=xterm-256color"}, false, ColourMode::k256},
      {{"TERM=xterm-256color", "COLORTERM=truecolor"}, false, ColourMode::kTrue},
      {{"TERM=xterm", "COLORTERM=24bit"}, false, ColourMode::kTrue},
      {{"TERM=no-such-terminal"}, false, ColourMode::k16},
      {{"TERM=xterm-256color", "COLORTERM=truecolor"}, true, ColourMode::kMono},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.env.back() + (c.force_mono ? " --mono" : ""));
    // Reports the mode in the exit status: ten times the mode, plus one if monochrome.
    TerminalChild child([&] {
      // The child inherits the runner's environment, so a COLORTERM there would spoil the cases
      // that set none.
      unsetenv("COLORTERM");
      for (const std::string& var : c.env) putenv(const_cast<char*>(var.c_str()));
      TerminalOptions options;
      options.force_mono = c.force_mono;
      TerminalBackend backend(options);
      return 10 * static_cast<int>(backend.colour_mode()) + (backend.StartsMonochrome() ? 1 : 0);
    });
    int mono = c.mode == ColourMode::kMono ? 1 : 0;
    EXPECT_EQ(child.Status(), 10 * static_cast<int>(c.mode) + mono);
  }
}

TEST(TerminalBackendChildTest, ErasesInColourOnlyWhereTerminfoSaysSo) {
  const struct {
    const char* term;
    bool erase_in_colour;
  } cases[] = {
      {"TERM=xterm-256color", true},  // bce and ech
      {"TERM=vt100", false},          // erases to the default background
      {"TERM=no-such-terminal", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    TerminalChild child([&] {
      // The pointer putenv keeps is to a string literal, so it stays valid.
      putenv(const_cast<char*>(c.term));
      TerminalBackend backend(TerminalOptions{});
      return backend.edits().erase_in_colour ? 1 : 0;
    });
    EXPECT_EQ(child.Status(), c.erase_in_colour ? 1 : 0);
  }
}

TEST(TerminalBackendChildTest, RefusesToRunWithoutATerminal) {
  const struct {
    const char* name;
    int redirect;  // the descriptor that is not a terminal
  } cases[] = {{"stdin", STDIN_FILENO}, {"stdout", STDOUT_FILENO}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Pty pty;
    pid_t pid = fork();
    if (pid == 0) {
      setsid();
      ioctl(pty.slave, TIOCSCTTY, 0);
      for (int fd = 0; fd <= 2; ++fd) dup2(pty.slave, fd);
      int null = open("/dev/null", O_RDWR);
      // The process still has a controlling terminal and two good descriptors, so a refusal can
      // come only from the one replaced here.
      dup2(null, c.redirect);
      try {
        TerminalBackend backend(TerminalOptions{});
        _exit(0);
      } catch (const std::runtime_error& error) {
        // Tells the outcomes apart by status: 0 started after all, 2 refused with a message that
        // mentions the terminal, 3 failed with some other message.
        _exit(std::string(error.what()).find("terminal") != std::string::npos ? 2 : 3);
      }
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
  }
}

}  // namespace
}  // namespace lablox
