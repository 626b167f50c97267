// The CPU the program uses while it waits on the menu: it must be close to zero, since
// the machine sleeps in poll(2) until a key comes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/pty_session.h"
#include "support/temp_folder.h"

namespace lablox {
namespace {

// User plus system CPU seconds of a process, from /proc.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) {
      stime = std::stod(field);
      break;
    }
  }
  return (utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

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
