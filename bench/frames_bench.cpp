// Bytes written and time per frame for the two kinds of frame the program makes most: one
// step of a 17-step wipe, and a change of the whole screen.
#include <benchmark/benchmark.h>

#include "platform/terminal/renderer.h"
#include "program/screen/screen_blocks.h"
#include "support/headless_pc.h"

namespace lablox {
namespace {

// The label-size menu, as the program draws it.
void ShowMenu(test::HeadlessPc& pc) {
  pc.Run();
}

void BM_WipeFrames(benchmark::State& state) {
  const auto mode = static_cast<ColourMode>(state.range(0));
  std::size_t bytes = 0;
  std::size_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    test::HeadlessPc pc;
    ShowMenu(pc);
    Renderer renderer(mode);
    renderer.Frame(pc.machine.screen(), 25, 80);
    state.ResumeTiming();
    for (int step = 0; step < 17; ++step) {
      ScrollWindow(pc.machine, 3, 11, 19, 71, 257, 112);
      const std::string frame = renderer.Frame(pc.machine.screen(), 25, 80);
      bytes += frame.size();
      ++frames;
      benchmark::DoNotOptimize(frame.data());
    }
  }
  state.counters["bytes_per_frame"] =
      benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(frames));
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WipeFrames)
    ->Arg(static_cast<int>(ColourMode::kTrue))
    ->Arg(static_cast<int>(ColourMode::k256))
    ->Arg(static_cast<int>(ColourMode::k16));

void BM_FullScreenChange(benchmark::State& state) {
  test::HeadlessPc pc;
  Screen& screen = pc.machine.screen();
  Renderer renderer(static_cast<ColourMode>(state.range(0)));
  renderer.Frame(screen, 25, 80);
  std::size_t bytes = 0;
  std::size_t frames = 0;
  int flip = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Every cell gets another character and another colour pair.
    ++flip;
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        screen.At(r, c) = Cell{static_cast<std::uint8_t>(33 + (r + c + flip) % 90),
                               static_cast<std::uint8_t>((r * 7 + c + flip * 3) & 0x7F)};
      }
    }
    state.ResumeTiming();
    const std::string frame = renderer.Frame(screen, 25, 80);
    bytes += frame.size();
    ++frames;
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["bytes_per_frame"] =
      benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(frames));
}
BENCHMARK(BM_FullScreenChange)
    ->Arg(static_cast<int>(ColourMode::kTrue))
    ->Arg(static_cast<int>(ColourMode::k256))
    ->Arg(static_cast<int>(ColourMode::k16));

}  // namespace
}  // namespace lablox
