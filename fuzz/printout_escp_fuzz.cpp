// Fuzz target: any byte stream fed to the emulated printer, in slices, must leave it in a
// sound state and render without fault. Built with libFuzzer (LABLOX_FUZZ=ON, clang) and
// also run over the seed corpus by the normal tests.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "printout/dot_font.h"
#include "printout/label_renderer.h"
#include "printout/label_sheet.h"
#include "printout_fuzz_stream.h"

namespace lablox::fuzz {

int PrintoutEscpOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const FuzzedPrint print = PrintFuzzedStream(data, size);
  const EscpState& s = print.printer.state();
  Check(s.page_length > 0 && s.page_length <= 22 * kDotsPerInchY);
  Check(s.x >= 0 && s.x <= kPrintableWidth);
  Check(s.left_margin >= 0 && s.left_margin < s.right_margin && s.right_margin <= kPrintableWidth);
  Check(s.national_set >= 0 && s.national_set < 9);
  Check(s.y >= 0 && s.y < s.page_length);
  const std::vector<PrintedPage> pages = print.printer.InkedPages();
  for (const PrintedPage& page : pages) {
    Check(page.Inked());
    Check(page.glyphs.size() <= print.limits.page_glyphs);
    Check(!page.overfull || page.glyphs.empty());
    for (const PrintedGlyph& g : page.glyphs) {
      Check(g.x >= 0 && g.x + g.width <= kPrintableWidth && g.y >= 0 && g.y < page.length);
      Check(g.mark == Mark::kColumn ? g.code < 512 && g.code != 0 && g.width == 1 && g.fine_x < 3
                                    : g.code < kFontCharacters && g.fine_x == 0);
    }
    // Each character is kept once.
    std::vector<PrintedGlyph> sorted = page.glyphs;
    const auto fields = [](const PrintedGlyph& g) {
      return std::tuple(g.code, g.x, g.y, g.width, g.script, g.emphasized, g.double_strike,
                        g.double_width, g.underline, g.italic, g.mark, g.fine_x);
    };
    std::sort(sorted.begin(), sorted.end(),
              [&](const PrintedGlyph& a, const PrintedGlyph& b) { return fields(a) < fields(b); });
    Check(std::adjacent_find(sorted.begin(), sorted.end(),
                             [&](const PrintedGlyph& a, const PrintedGlyph& b) {
                               return fields(a) == fields(b);
                             }) == sorted.end());
    const LabelSheet sheet = SheetOf(page);
    Check(sheet.width >= 3.5 && sheet.width <= 8 && sheet.height > 0);
  }
  // The dots of the first pages are drawn too, at a low resolution to keep the fuzzer quick.
  for (std::size_t i = 0; i < pages.size() && i < 2; ++i) {
    if (!pages[i].overfull) (void)RasterisePage(pages[i], 12);
  }
  return 0;
}

}  // namespace lablox::fuzz

#ifdef LABLOX_FUZZER_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return lablox::fuzz::PrintoutEscpOneInput(data, size);
}
#endif
