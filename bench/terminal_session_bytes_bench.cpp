// Bytes sent to the terminal over a scripted session (the menu, the addressee form typed
// in, a label printed, back to the menu and out through the closing credits where they
// come), against the floor: the UTF-8 bytes of the cells that changed from frame to frame.
#include <benchmark/benchmark.h>

#include <array>

#include "platform/cp437.h"
#include "platform/terminal/renderer.h"
#include "support/headless_pc.h"

namespace lablox {
namespace {

using test::kEnter;
using test::kEsc;

void TypeText(test::HeadlessPc& pc, std::string_view text) {
  for (char c : text) pc.Keys({Key::Char(static_cast<std::uint8_t>(c))});
}

void BM_SessionBytesAgainstChangedCells(benchmark::State& state) {
  const auto mode = static_cast<ColourMode>(state.range(0));
  std::size_t sent = 0;
  std::size_t floor = 0;
  std::size_t frames = 0;
  for (auto _ : state) {
    test::HeadlessPc pc;
    Renderer renderer(mode);
    std::array<Cell, kRows * kCols> last{};
    bool first = true;
    pc.backend.OnFrame([&](const Screen& screen) {
      sent += renderer.Frame(screen, kRows, kCols).size();
      ++frames;
      for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kCols; ++col) {
          const Cell& now = screen.At(row, col);
          Cell& before = last[(row - 1) * kCols + (col - 1)];
          if (first || now.ch != before.ch || now.attr != before.attr) {
            std::string glyph;
            AppendUtf8(glyph, Cp437ToUnicode(now.ch));
            floor += glyph.size();
          }
          before = now;
        }
      }
      first = false;
    });
    pc.Keys({kEnter});
    TypeText(pc, "Ada Lovelace\rAcme\r\r1 Way\rTown\roh450001234Note\r1\r ");
    pc.Keys({kEsc, kEsc, Key::Char(' ')});
    pc.Run();
  }
  state.counters["bytes_sent"] =
      static_cast<double>(sent) / static_cast<double>(state.iterations());
  state.counters["bytes_floor"] =
      static_cast<double>(floor) / static_cast<double>(state.iterations());
  state.counters["sent_per_floor"] = static_cast<double>(sent) / static_cast<double>(floor);
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SessionBytesAgainstChangedCells)
    ->Arg(static_cast<int>(ColourMode::kTrue))
    ->Arg(static_cast<int>(ColourMode::k256))
    ->Arg(static_cast<int>(ColourMode::k16))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lablox
