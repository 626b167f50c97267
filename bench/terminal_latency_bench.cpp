// In a pseudo-terminal: the time from a key's bytes being written until the screen that
// answers it is complete (a menu move, a printable key, a 25-character paste; 100 of each,
// 60 ms apart; median and 99th percentile), and the CPU used while the program waits on
// the addressee form.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "process_cpu.h"
#include "support/pty_session.h"
#include "support/temp_folder.h"

namespace lablox {
namespace {

double Monotonic() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

constexpr const char* kMenuItem1 = "║   4.0 x 2.0   single label  ║";
constexpr int kKeys = 100;
constexpr double kKeySpacing = 0.060;

// Times from a key's bytes written until the screen it asks for is complete, read back
// through the terminal emulator, as median and 99th percentile in milliseconds.
struct KeyTimes {
  std::vector<double> seconds;
  double last_sent = 0;

  // Sends bytes no sooner than the spacing after the last, then waits for done.
  bool Time(test::PtySession& s, std::string_view bytes,
            const std::function<bool(const test::PtySession&)>& done, bool counted = true) {
    const double wait = last_sent + kKeySpacing - Monotonic();
    if (wait > 0) s.Drain(wait);
    last_sent = Monotonic();
    s.Send(bytes);
    if (!s.WaitFor(done)) return false;
    if (counted) seconds.push_back(Monotonic() - last_sent);
    return true;
  }

  void Report(benchmark::State& state) {
    std::sort(seconds.begin(), seconds.end());
    const auto at = [&](double q) {
      if (seconds.empty()) return 0.0;
      const auto i = static_cast<std::size_t>(q * static_cast<double>(seconds.size() - 1));
      return seconds[i] * 1000;
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["keys"] = static_cast<double>(seconds.size());
  }
};

bool Black(const test::PtySession::CellLook& look) {
  return look.bg[0] == 0 && look.bg[1] == 0 && look.bg[2] == 0;
}

// The menu highlight moved: on the new item, and off the old one.
void BM_KeyToFrameMenuMove(benchmark::State& state) {
  const test::TempFolder dir("latency_menu");
  test::PtySession s(
      {.program = LABLOX_BINARY, .args = {"--no-sound"}, .folder = dir.path().string()});
  if (!s.WaitForText(9, 25, kMenuItem1)) {
    state.SkipWithError("the menu did not show");
    return;
  }
  KeyTimes times;
  for (auto _ : state) {
    for (int key = 0; key < kKeys; ++key) {
      const bool down = key % 2 == 0;
      const int to = down ? 10 : 9;
      const int from = down ? 9 : 10;
      if (!times.Time(s, down ? "\x1b[B" : "\x1b[A", [&](const test::PtySession& t) {
            return Black(t.Look(to, 30)) && !Black(t.Look(from, 30));
          })) {
        state.SkipWithError("no frame for the key");
        return;
      }
    }
  }
  times.Report(state);
}
BENCHMARK(BM_KeyToFrameMenuMove)->Iterations(1)->Unit(benchmark::kSecond);

// Starts the program on the addressee form, the cursor in the Name field.
bool OnTheForm(test::PtySession& s) {
  return s.WaitForText(9, 25, kMenuItem1) && (s.Send("\r"), s.WaitForText(15, 27, "Notation :"));
}

// Input typed into the Name field, timed until the field shows it; after each, reset (not
// counted) makes the field ready for the next.
void TimeTheNameField(benchmark::State& state, const std::function<std::string(int)>& input,
                      std::string_view reset,
                      const std::function<bool(const test::PtySession&)>& reset_done) {
  const test::TempFolder dir("latency_form");
  test::PtySession s(
      {.program = LABLOX_BINARY, .args = {"--no-sound"}, .folder = dir.path().string()});
  if (!OnTheForm(s)) {
    state.SkipWithError("the form did not show");
    return;
  }
  KeyTimes times;
  for (auto _ : state) {
    for (int key = 0; key < kKeys; ++key) {
      const std::string text = input(key);
      const auto shown = [&](const test::PtySession& t) {
        return t.Text(8, 31, static_cast<int>(text.size())) == text;
      };
      if (!times.Time(s, text, shown) || !times.Time(s, reset, reset_done, false)) {
        state.SkipWithError("the field did not show what was typed");
        return;
      }
    }
  }
  times.Report(state);
}

// A printable key, echoed where the cursor was; Home takes the cursor back.
void BM_KeyToFramePrintableKey(benchmark::State& state) {
  TimeTheNameField(
      state, [](int key) { return std::string(1, static_cast<char>('a' + key % 26)); }, "\x1b[H",
      [](const test::PtySession&) { return true; });
}
BENCHMARK(BM_KeyToFramePrintableKey)->Iterations(1)->Unit(benchmark::kSecond);

// 25 characters pasted at once, until all show; Alt+C empties the field.
void BM_KeyToFramePaste(benchmark::State& state) {
  TimeTheNameField(
      state,
      [](int paste) {
        std::string text;
        for (int i = 0; i < 25; ++i) text += static_cast<char>('a' + (paste + i) % 26);
        return text;
      },
      "\x1b"
      "c",
      [](const test::PtySession& t) { return t.Text(8, 31, 26) == std::string(26, ' '); });
}
BENCHMARK(BM_KeyToFramePaste)->Iterations(1)->Unit(benchmark::kSecond);

void BM_IdleCpuOnTheForm(benchmark::State& state) {
  const test::TempFolder dir("idle_form");
  { std::ofstream(dir.path() / "RETADDRS.TXT") << "Bench\r\n"; }
  double cpu = 0;
  for (auto _ : state) {
    test::PtySession s(
        {.program = LABLOX_BINARY, .args = {"--no-sound"}, .folder = dir.path().string()});
    if (!s.WaitForText(9, 25, kMenuItem1)) {
      state.SkipWithError("the menu did not show");
      break;
    }
    s.Send("\r");
    if (!s.WaitForText(15, 27, "Notation :")) {
      state.SkipWithError("the form did not show");
      break;
    }
    const double before = CpuSeconds(s.pid());
    s.Drain(5.0);
    cpu = CpuSeconds(s.pid()) - before;
    s.Send("\x1b");
    s.Send("\x1b");
    s.Wait(3);
  }
  state.counters["cpu_seconds_in_5s"] = cpu;
  state.counters["cpu_percent"] = cpu / 5.0 * 100;
}
BENCHMARK(BM_IdleCpuOnTheForm)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace lablox
