// The emulated printer's cost: 99 address labels interpreted and written as one PDF, and the
// same run through the pdf: target, which adds each label to the PDF as it is fed out; and
// the same on sheets of ten (--sheet avery-5163), as a PDF that writes the sheet being
// filled again with each label, and as 300 dpi PNG images a sheet.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "printout/escp_printer.h"
#include "printout/label_renderer.h"
#include "printout/render_ports.h"
#include "support/label_stream.h"

namespace lablox {
namespace {

std::string NinetyNineLabels() {
  std::string s = "\x1BO" + test::LabelJobSetUp(16) +
                  "\x1B"
                  "8";
  for (int i = 0; i < 99; ++i) s += test::LabelBytes(1, test::kReturnAddress, test::kAddress, "");
  return s + "\x1B@";
}

void BM_NinetyNineLabelsToPdf(benchmark::State& state) {
  const std::string stream = NinetyNineLabels();
  std::size_t bytes = 0;
  for (auto _ : state) {
    EscpPrinter printer;
    printer.Feed(stream);
    const std::string pdf = LabelsPdf(printer.InkedPages());
    bytes = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_NinetyNineLabelsToPdf)->Unit(benchmark::kMillisecond);

PageLook OnSheets(bool sheets) {
  PageLook look;
  if (sheets) look.sheet = *FindSheet("avery-5163", {});
  return look;
}

// A page a label (0), or on sheets (1).
void BM_NinetyNineLabelsThroughPdfTarget(benchmark::State& state) {
  const std::string stream = NinetyNineLabels();
  const std::string path =
      (std::filesystem::temp_directory_path() / "lablox-bench-labels.pdf").string();
  for (auto _ : state) {
    PdfPrinterPort port(path, PrinterLimits{}, OnSheets(state.range(0) != 0));
    // In the slices the program sends: one write per line.
    std::size_t start = 0;
    while (start < stream.size()) {
      std::size_t end = stream.find('\n', start);
      end = end == std::string::npos ? stream.size() : end + 1;
      port.Write(
          std::span(reinterpret_cast<const std::uint8_t*>(stream.data()) + start, end - start));
      start = end;
    }
  }
  state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_NinetyNineLabelsThroughPdfTarget)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The ten sheets of 99 labels as 300 dpi PNG images, each drawn once when it is full.
void BM_NinetyNineLabelsToPngSheets(benchmark::State& state) {
  const std::string stream = NinetyNineLabels();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lablox-bench-sheets";
  for (auto _ : state) {
    PngPrinterPort port(dir.string(), 300, PrinterLimits{}, OnSheets(true));
    port.Write(std::span(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()));
    port.Finish();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_NinetyNineLabelsToPngSheets)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lablox
