// The emulated printer's cost: 99 address labels interpreted and written as one PDF, and the
// same run through the pdf: target, which adds each label to the PDF as it is fed out.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/printout/escp_printer.h"
#include "platform/printout/label_renderer.h"
#include "platform/printout/render_ports.h"
#include "printout/label_stream.h"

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

void BM_NinetyNineLabelsThroughPdfTarget(benchmark::State& state) {
  const std::string stream = NinetyNineLabels();
  const std::string path =
      (std::filesystem::temp_directory_path() / "lablox-bench-labels.pdf").string();
  for (auto _ : state) {
    PdfPrinterPort port(path);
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
  std::filesystem::remove(path);
}
BENCHMARK(BM_NinetyNineLabelsThroughPdfTarget)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lablox
