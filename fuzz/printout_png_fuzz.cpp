// Fuzz target: the pages a fuzzed stream prints, drawn and written as PNG images in memory
// at a low resolution the input chooses. Each image must be as big as its label, and an
// overfull page refused.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "printout/label_renderer.h"
#include "printout/label_sheet.h"
#include "printout_fuzz_stream.h"

namespace lablox::fuzz {

namespace {

std::uint32_t BigEndian(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

}  // namespace

int PrintoutPngOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The second byte sets the resolution, 10 to 41 dots an inch; the rest is the stream.
  const double dpi = 10 + data[1] % 32;
  std::vector<std::uint8_t> input(data, data + size);
  input.erase(input.begin() + 1);
  const FuzzedPrint print = PrintFuzzedStream(input.data(), input.size());
  const std::vector<PrintedPage> pages = print.printer.InkedPages();
  for (std::size_t i = 0; i < pages.size() && i < 2; ++i) {
    if (pages[i].overfull) {
      bool refused = false;
      try {
        (void)RasterisePage(pages[i], dpi);
      } catch (const std::runtime_error&) {
        refused = true;
      }
      Check(refused);
      continue;
    }
    const PageImage image = RasterisePage(pages[i], dpi);
    const LabelSheet sheet = SheetOf(pages[i]);
    Check(image.width == std::max(1L, std::lround(sheet.width * dpi)));
    Check(image.height == std::max(1L, std::lround(sheet.height * dpi)));
    Check(image.pixels.size() == static_cast<std::size_t>(image.width) * image.height);
    const std::string png = PngOf(image);
    Check(png.size() > 24 && png.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0);
    Check(BigEndian(png, 16) == static_cast<std::uint32_t>(image.width));
    Check(BigEndian(png, 20) == static_cast<std::uint32_t>(image.height));
  }
  return 0;
}

}  // namespace lablox::fuzz

#ifdef LABLOX_FUZZER_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return lablox::fuzz::PrintoutPngOneInput(data, size);
}
#endif
