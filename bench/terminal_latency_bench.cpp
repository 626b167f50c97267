// In a pseudo-terminal: the time from a key's bytes being written to the frame that
// answers it arriving, and the CPU used while the program waits on the addressee form.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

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

void BM_KeyToFrame(benchmark::State& state) {
  const test::TempFolder dir("latency");
  test::PtySession s(
      {.program = LABLOX_BINARY, .args = {"--no-sound"}, .folder = dir.path().string()});
  if (!s.WaitForText(9, 25, kMenuItem1)) {
    state.SkipWithError("the menu did not show");
    return;
  }
  double total = 0;
  double worst = 0;
  int moves = 0;
  bool down = true;
  for (auto _ : state) {
    // Down and Up in turn: the highlight's bar moves between rows 9 and 10.
    const int row = down ? 10 : 9;
    const double sent = Monotonic();
    s.Send(down ? "\x1b[B" : "\x1b[A");
    if (!s.WaitFor([&](const test::PtySession& t) {
          const test::PtySession::CellLook look = t.Look(row, 30);
          return look.bg[0] == 0 && look.bg[1] == 0 && look.bg[2] == 0;
        })) {
      state.SkipWithError("no frame for the key");
      break;
    }
    const double took = Monotonic() - sent;
    total += took;
    worst = std::max(worst, took);
    ++moves;
    down = !down;
  }
  s.Send("\x1b");
  s.Wait(3);
  state.counters["mean_ms"] = moves ? total / moves * 1000 : 0;
  state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(BM_KeyToFrame)->Iterations(40)->Unit(benchmark::kMillisecond);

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
