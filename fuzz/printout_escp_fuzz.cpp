// Fuzz target: any byte stream fed to the emulated printer, in slices, must leave it in a
// sound state and render without fault. Built with libFuzzer (LABLOX_FUZZ=ON, clang) and
// also run over the seed corpus by the normal tests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/printout/escp_printer.h"
#include "platform/printout/label_renderer.h"
#include "platform/printout/label_sheet.h"

namespace lablox::fuzz {

int PrintoutEscpOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses how the stream is cut into sends.
  const std::size_t slice = 1 + data[0] % 16;
  const std::span<const std::uint8_t> stream(data + 1, size - 1);
  EscpPrinter printer;
  for (std::size_t at = 0; at < stream.size(); at += slice) {
    printer.Feed(stream.subspan(at, std::min(slice, stream.size() - at)));
  }
  const EscpState& s = printer.state();
  const auto check = [](bool ok) {
    if (!ok) std::abort();
  };
  check(s.page_length > 0 && s.page_length <= 22 * kDotsPerInchY);
  check(s.x >= 0 && s.x <= kPrintableWidth);
  check(s.y >= 0 && s.y < s.page_length);
  for (const PrintedPage& page : printer.InkedPages()) {
    for (const PrintedGlyph& g : page.glyphs) {
      check(g.x >= 0 && g.x + g.width <= kPrintableWidth && g.y >= 0 && g.y < page.length);
    }
    const LabelSheet sheet = SheetOf(page);
    check(sheet.width >= 3.5 && sheet.width <= 8 && sheet.height > 0);
  }
  // The dots of the first pages are drawn too, at a low resolution to keep the fuzzer quick.
  const std::vector<PrintedPage> pages = printer.InkedPages();
  for (std::size_t i = 0; i < pages.size() && i < 2; ++i) (void)RasterisePage(pages[i], 12);
  return 0;
}

}  // namespace lablox::fuzz

#ifdef LABLOX_FUZZER_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return lablox::fuzz::PrintoutEscpOneInput(data, size);
}
#endif
