// The CPU the program uses while it waits on the menu: it must be close to zero, since
// the machine sleeps in poll(2) until a key comes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "process_cpu.h"
#include "support/pty_session.h"
#include "support/temp_folder.h"

namespace lablox {
namespace {

void BM_IdleCpuOnTheMenu(benchmark::State& state) {
  const test::TempFolder dir("idle");
  double cpu = 0;
  for (auto _ : state) {
    test::PtySession s({.program = LABLOX_BINARY, .args = {}, .folder = dir.path().string()});
    if (!s.WaitForText(23, 31, "Press F10 to Quit")) {
      state.SkipWithError("the menu did not show");
      break;
    }
    const double before = CpuSeconds(s.pid());
    s.Drain(5.0);
    cpu = CpuSeconds(s.pid()) - before;
    // Esc leads through the closing credits, which end at a key.
    s.Send("\x1b");
    if (s.WaitForText(23, 27, " PRESS any key to go to DOS ", 30)) s.Send(" ");
    s.Wait();
  }
  state.counters["cpu_seconds_in_5s"] = cpu;
  state.counters["cpu_percent"] = cpu / 5.0 * 100;
}
BENCHMARK(BM_IdleCpuOnTheMenu)->Iterations(1)->Unit(benchmark::kSecond);

// The closing credits' key wait wakes four times a second to change the logo's colour.
void BM_CpuWhileTheCreditsWait(benchmark::State& state) {
  const test::TempFolder dir("credits");
  double cpu = 0;
  for (auto _ : state) {
    test::PtySession s({.program = LABLOX_BINARY, .args = {}, .folder = dir.path().string()});
    if (!s.WaitForText(23, 31, "Press F10 to Quit")) {
      state.SkipWithError("the menu did not show");
      break;
    }
    s.Send("\x1b[21~");  // F10
    if (!s.WaitForText(23, 27, " PRESS any key to go to DOS ", 30)) {
      state.SkipWithError("the credits did not reach their key wait");
      break;
    }
    const double before = CpuSeconds(s.pid());
    s.Drain(5.0);
    cpu = CpuSeconds(s.pid()) - before;
    s.Send(" ");
    s.Wait();
  }
  state.counters["cpu_seconds_in_5s"] = cpu;
  state.counters["cpu_percent"] = cpu / 5.0 * 100;
}
BENCHMARK(BM_CpuWhileTheCreditsWait)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace lablox
