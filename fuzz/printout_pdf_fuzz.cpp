// Fuzz target: the pages a fuzzed stream prints, written as a PDF in memory. The writer
// must make a whole PDF of every page it is given, and refuse an overfull page.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "printout/label_renderer.h"
#include "printout_fuzz_stream.h"

namespace lablox::fuzz {

int PrintoutPdfOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const FuzzedPrint print = PrintFuzzedStream(data, size);
  std::vector<PrintedPage> pages = print.printer.InkedPages();
  // A few pages are enough to reach every part of the writer, and keep it quick.
  if (pages.size() > 4) pages.resize(4);
  std::vector<PrintedPage> sound;
  bool overfull = false;
  for (const PrintedPage& page : pages) {
    if (page.overfull) {
      overfull = true;
    } else {
      sound.push_back(page);
    }
  }
  if (overfull) {
    bool refused = false;
    try {
      (void)LabelsPdf(pages);
    } catch (const std::runtime_error&) {
      refused = true;
    }
    Check(refused);
  }
  const std::string pdf = LabelsPdf(sound);
  Check(pdf.starts_with("%PDF-"));
  Check(pdf.find("%%EOF", pdf.size() > 16 ? pdf.size() - 16 : 0) != std::string::npos);
  return 0;
}

}  // namespace lablox::fuzz

#ifdef LABLOX_FUZZER_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return lablox::fuzz::PrintoutPdfOneInput(data, size);
}
#endif
