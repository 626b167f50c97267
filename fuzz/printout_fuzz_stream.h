#pragma once

// The printed pages of a fuzzed stream, for the printout's fuzz targets. The first byte
// chooses how the stream is cut into sends (its low four bits) and, when its high four bits
// are not zero, limits small enough that overfull and dropped pages are reached too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "printout/escp_printer.h"

namespace lablox::fuzz {

struct FuzzedPrint {
  PrinterLimits limits;
  EscpPrinter printer;
};

inline FuzzedPrint PrintFuzzedStream(const std::uint8_t* data, std::size_t size) {
  PrinterLimits limits;
  if (size == 0) return {limits, EscpPrinter(limits)};
  const std::size_t slice = 1 + (data[0] & 0x0F);
  if (const int small = data[0] >> 4; small != 0) {
    limits.page_glyphs = 8 * static_cast<std::size_t>(small);
    limits.kept_bytes = 512 * static_cast<std::size_t>(small);
  }
  FuzzedPrint print{limits, EscpPrinter(limits)};
  const std::span<const std::uint8_t> stream(data + 1, size - 1);
  for (std::size_t at = 0; at < stream.size(); at += slice) {
    print.printer.Feed(stream.subspan(at, std::min(slice, stream.size() - at)));
  }
  return print;
}

// Aborts, so that libFuzzer keeps the input, when a rule does not hold.
inline void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace lablox::fuzz
