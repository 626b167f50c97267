#pragma once

// The built program in a pseudo-terminal, driven from outside through print runs of the
// 4.0 x 2.0 label: what the benchmarks that time whole runs share.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/pty_session.h"

namespace lablox::bench {

inline double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

[[noreturn]] inline void Fail(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
  std::exit(1);
}

// Return-address lines as long as they may be, so that 99 labels are more than a socket's
// small buffers hold.
inline std::string ReturnAddressFile() {
  std::string file;
  for (int line = 1; line <= 7; ++line) {
    std::string text = "Return line " + std::to_string(line) + " ";
    while (text.size() < 58) text += static_cast<char>('a' + text.size() % 26);
    file += text + "\r\n";
  }
  return file;
}

// The 4.0 x 2.0 form: Name, Company, Dept., Street, City; State, Zip and the extension move
// on by themselves when full; the Notation.
inline constexpr const char* kForm =
    "Ada Lovelace\rAnalytical Engines\rResearch\r12 Main Street\rSpringfield\r"
    "il627011234Personal\r";
inline const std::string kMenuItem1 = "║   4.0 x 2.0   single label  ║";
inline const std::string kAligned = "    Hit ANY KEY to continue   ";
inline const std::string kContinue = "Would you like to print more Labels for this ADDRESS?";

struct Times {
  double menu = -1;         // from the start to the menu
  std::vector<double> run;  // from the alignment prompt's key to the continue prompt
  double quit = -1;         // from the last continue prompt to the program's end
  int status = -1;
};

// What the caller looks at while the program waits: at the menu before the first run, and
// at the continue prompt after each run (numbered from 0).
struct RunHooks {
  std::function<void(pid_t)> at_menu;
  std::function<void(pid_t, int run)> at_continue;
};

// Starts the program (its environment the terminal's and env), fills in the form, prints
// `runs` runs of 99 labels (Y at the continue prompt for 99 more of the same address), and
// quits through the menu and the credits.
inline Times RunBuilt(const std::string& lablox, const std::filesystem::path& folder,
                      const std::vector<std::string>& args, int runs = 2,
                      const RunHooks& hooks = {}, const std::vector<std::string>& env = {}) {
  constexpr double kLong = 3600;  // a guard only: a run that hangs fails here
  Times t;
  const double start = Now();
  test::PtySession::Setup setup{.program = lablox, .args = args, .folder = folder.string()};
  setup.env.insert(setup.env.end(), env.begin(), env.end());
  test::PtySession s(setup);
  if (!s.WaitForText(9, 25, kMenuItem1, kLong)) Fail("no menu: " + s.Row(9));
  t.menu = Now() - start;
  if (hooks.at_menu) hooks.at_menu(s.pid());
  s.Send("\r");
  if (!s.WaitForText(13, 23, "State  :", kLong)) Fail("no form");
  s.Send(kForm);
  double ended = 0;
  for (int run = 0; run < runs; ++run) {
    if (!s.WaitForText(10, 17, "How many labels do you want to print? (1-99)", kLong)) {
      Fail("no quantity prompt");
    }
    // The prompt drops keys typed before it is ready for them; it is, well within a second.
    s.Drain(1);
    s.Send(run == 0 ? "99" : "\r");  // a full field ends by itself; Enter keeps the 99
    if (!s.WaitForText(17, 25, kAligned, kLong)) Fail("no alignment prompt");
    const double go = Now();
    s.Send(" ");
    if (!s.WaitForText(15, 13, kContinue, kLong)) Fail("the run did not end");
    ended = Now();
    t.run.push_back(ended - go);
    if (hooks.at_continue) hooks.at_continue(s.pid(), run);
    if (run + 1 < runs) s.Send("Y");  // 99 more
  }
  s.Send("\x1B");  // to the menu
  if (!s.WaitForText(9, 25, kMenuItem1, kLong)) Fail("no menu after the run");
  s.Send("\x1B");  // the closing credits
  if (s.WaitForText(23, 27, " PRESS any key to go to DOS ", kLong)) s.Send(" ");
  const std::optional<int> status = s.Wait(kLong);
  t.quit = Now() - ended;
  t.status = status.value_or(-1);
  return t;
}

}  // namespace lablox::bench
