// One scripted session (the menu, the 4.0 x 2.0 label, a full address, 3 labels printed,
// N and N, the closing credits, a key) run in a pseudo-terminal, every byte the terminal
// gets read back through a terminal emulator: the bytes sent against the floor, the UTF-8
// bytes of the cells whose look changed from one read to the next. The same session under
// tmux, re-rendering it to the same terminal, for comparison.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/screen.h"
#include "support/pty_session.h"
#include "support/temp_folder.h"

namespace lablox {
namespace {

namespace fs = std::filesystem;

// What a cell looks like: its character, its background, and its foreground unless it is
// a blank, where none shows.
struct Seen {
  std::uint32_t ch = 0;
  std::array<std::uint8_t, 3> fg{};
  std::array<std::uint8_t, 3> bg{};
  bool blink = false;
  bool operator==(const Seen&) const = default;
};

Seen SeenAt(const test::PtySession& t, int row, int col) {
  const test::PtySession::CellLook look = t.Look(row, col);
  Seen seen{look.ch,
            {look.fg[0], look.fg[1], look.fg[2]},
            {look.bg[0], look.bg[1], look.bg[2]},
            look.blink};
  if (seen.ch == 0 || seen.ch == U' ' || seen.ch == U'\u00A0') {
    seen.ch = U' ';
    seen.fg = {};
    seen.blink = false;
  }
  return seen;
}

struct Counts {
  std::size_t sent = 0;
  std::size_t floor = 0;
};

// Counts what arrives and what changes, read by read.
void Watch(test::PtySession& s, Counts& counts) {
  auto last = std::make_shared<std::vector<Seen>>(kRows * kCols);
  s.OnRead([&counts, last](const test::PtySession& t, std::size_t bytes) {
    counts.sent += bytes;
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) {
        const Seen now = SeenAt(t, row, col);
        Seen& before = (*last)[(row - 1) * kCols + (col - 1)];
        if (now == before) continue;
        std::string glyph;
        AppendUtf8(glyph, now.ch);
        counts.floor += glyph.size();
        before = now;
      }
    }
  });
}

template <class Pred>
bool TypeUntil(test::PtySession& s, std::string_view keys, Pred taken) {
  for (int tries = 0; tries < 10; ++tries) {
    s.Send(keys);
    if (s.WaitFor(taken, 2)) return true;
  }
  return false;
}

// The session itself; false (with the step that failed) if the screen did not come.
bool RunSession(test::PtySession& s, std::string& failed) {
  const auto step = [&](bool ok, const char* what) {
    if (!ok) failed = what;
    return ok;
  };
  if (!step(s.WaitForText(23, 31, "Press F10 to Quit", 20), "the menu")) return false;
  s.Send("\r");
  if (!step(s.WaitForText(15, 27, "Notation :"), "the form")) return false;
  s.Send("Ada Lovelace\rAnalytical Engines\rResearch\r12 Byron Street\rLondon\r");
  if (!step(s.WaitForText(12, 31, "London"), "the city")) return false;
  s.Send("ny123456789Note\r");
  if (!step(s.WaitForText(10, 17, "How many labels do you want to print? (1-99)"),
            "the quantity")) {
    return false;
  }
  if (!step(TypeUntil(s, "3",
                      [](const test::PtySession& t) {
                        return t.Text(10, 61, 4).find('3') != std::string::npos;
                      }),
            "the number")) {
    return false;
  }
  s.Send("\r");
  if (!step(s.WaitForText(17, 25, "    Hit ANY KEY to continue   "), "the alignment")) {
    return false;
  }
  s.Send(" ");
  if (!step(s.WaitForText(15, 13, "Would you like to print more Labels for this ADDRESS?"),
            "the first question")) {
    return false;
  }
  if (!step(TypeUntil(s, "N",
                      [](const test::PtySession& t) {
                        return t.Text(17, 13, 55) ==
                               "Would you like to print Labels for a different ADDRESS?";
                      }),
            "the second question")) {
    return false;
  }
  s.Send("n");
  if (!step(s.WaitForText(23, 27, " PRESS any key to go to DOS ", 30), "the credits")) {
    return false;
  }
  s.Send(" ");
  return step(s.Wait(20).has_value(), "the end");
}

void Report(benchmark::State& state, const Counts& counts) {
  state.counters["bytes_sent"] = static_cast<double>(counts.sent);
  state.counters["bytes_floor"] = static_cast<double>(counts.floor);
  state.counters["sent_per_floor"] =
      counts.floor ? static_cast<double>(counts.sent) / static_cast<double>(counts.floor) : 0;
}

const std::vector<std::string> kTerminal = {"TERM=xterm-256color", "COLORTERM=truecolor"};

void BM_SessionBytesFromOutside(benchmark::State& state) {
  const test::TempFolder dir("session_outside");
  fs::copy_file(fs::path(LABLOX_DEMO_DIR) / "RETADDRS.TXT", dir.path() / "RETADDRS.TXT");
  Counts counts;
  for (auto _ : state) {
    test::PtySession s({.program = LABLOX_BINARY,
                        .args = {"--no-sound", "--printer", "out.prn"},
                        .folder = dir.path().string(),
                        .env = kTerminal});
    Watch(s, counts);
    std::string failed;
    if (!RunSession(s, failed)) {
      state.SkipWithError(("the session stopped at " + failed).c_str());
      return;
    }
    // LABLOX_SESSION_DUMP=FILE keeps the bytes, to see where they go.
    if (const char* dump = std::getenv("LABLOX_SESSION_DUMP")) {
      std::ofstream(dump, std::ios::binary) << s.Output();
    }
  }
  Report(state, counts);
}
BENCHMARK(BM_SessionBytesFromOutside)->Iterations(1)->Unit(benchmark::kSecond);

// The same session inside tmux, which draws it to the outer terminal in its own way.
void BM_SessionBytesThroughTmux(benchmark::State& state) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) {
    state.SkipWithError("tmux is missing (apt-get install tmux): nothing to compare against");
    return;
  }
  const test::TempFolder dir("session_tmux");
  fs::copy_file(fs::path(LABLOX_DEMO_DIR) / "RETADDRS.TXT", dir.path() / "RETADDRS.TXT");
  {
    std::ofstream conf(dir.path() / "tmux.conf");
    conf << "set -g status off\nset -sg escape-time 10\nset -g default-terminal tmux-256color\n"
            "set -ga terminal-overrides ',xterm-256color:Tc'\n";
  }
  Counts counts;
  for (auto _ : state) {
    const std::string socket = (dir.path() / "tmux.sock").string();
    test::PtySession s(
        {.program = "/usr/bin/env",
         .args = {"tmux", "-S", socket, "-f", (dir.path() / "tmux.conf").string(), "new-session",
                  "env", "COLORTERM=truecolor", LABLOX_BINARY, "--no-sound", "--printer",
                  "out.prn"},
         .folder = dir.path().string(),
         .env = {"TERM=xterm-256color", "COLORTERM=truecolor", "PATH=/usr/bin:/bin"}});
    Watch(s, counts);
    std::string failed;
    const bool ran = RunSession(s, failed);
    std::system(("tmux -S '" + socket + "' kill-server >/dev/null 2>&1").c_str());
    if (!ran) {
      state.SkipWithError(("the session under tmux stopped at " + failed).c_str());
      return;
    }
  }
  Report(state, counts);
}
BENCHMARK(BM_SessionBytesThroughTmux)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace lablox
