// The printer path of a whole print run: write calls per label (one per output step or
// fewer, never one per byte), and the time to send 99 labels to a file.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/devices/path_printer.h"
#include "support/headless_pc.h"
#include "support/temp_folder.h"

namespace lablox {
namespace {

// A printer port that counts the writes it is given and passes them on.
class CountingPort : public PrinterPort {
 public:
  explicit CountingPort(PrinterPort& next) : next_(next) {}
  PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) override {
    ++writes;
    return next_.Take(bytes, accepted);
  }
  void Rearm() override { next_.Rearm(); }
  int writes = 0;

 private:
  PrinterPort& next_;
};

// Chooses the 4.0 x 2.0 label, leaves the address as it is, asks for 99 labels and prints
// them; the run ends on the continue prompt.

struct Run {
  int writes = 0;
  std::size_t labels_bytes = 0;
};

Run PrintNinetyNine(PrinterPort& port, const std::filesystem::path& folder) {
  CountingPort counting(port);
  HeadlessBackend backend;
  ToneRecorder tones;
  Machine machine(MachineParts{backend, counting, tones, folder, "", 1});
  Program program(machine);
  for (Key k : {test::kEnter}) backend.AddKey(k);
  for (int field = 0; field < 9; ++field) backend.AddKey(test::kEnter);
  for (Key k : {Key::Char('9'), Key::Char('9'), test::kEnter, Key::Char(' ')}) backend.AddKey(k);
  try {
    RunProgram(program);
  } catch (const ScriptEnded&) {
  }
  return Run{counting.writes, 0};
}

void BM_NinetyNineLabelsToAFile(benchmark::State& state) {
  test::TempFolder folder("bench-print");
  folder.Write("RETADDRS.TXT", "LABLOX Demo Office\r\n17 Sample Street\r\n");
  int writes = 0;
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(folder / "labels.prn");
    PathPrinterPort port((folder / "labels.prn").string(), 10);
    state.ResumeTiming();
    writes = PrintNinetyNine(port, folder.path()).writes;
    state.PauseTiming();
    bytes = std::filesystem::file_size(folder / "labels.prn");
    state.ResumeTiming();
  }
  state.counters["write_calls_per_label"] = static_cast<double>(writes) / 99;
  state.counters["bytes_per_label"] = static_cast<double>(bytes) / 99;
}
BENCHMARK(BM_NinetyNineLabelsToAFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lablox
