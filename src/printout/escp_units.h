#pragma once

#include <cstddef>
#include <cstdint>

#include "printout/escp_printer.h"

namespace lablox::escp {

// The units and limits the interpreter and its command table share.
inline constexpr std::uint8_t kEsc = 0x1B;
inline constexpr int kMaxPageLength = 22 * kDotsPerInchY;
inline constexpr int kAbsoluteUnit = kDotsPerInchX / 60;      // ESC $: 1/60 inch
inline constexpr int kRelativeUnit = kDotsPerInchX / 120;     // ESC \ and ESC SP: 1/120 inch
inline constexpr std::size_t kMostTabBytes[] = {33, 17, 18};  // ESC D, ESC B, ESC b c: stops + end

// A switch parameter: 1 or '1' on, 0 or '0' off, anything else neither.
constexpr bool On(std::uint8_t n) {
  return n == 1 || n == '1';
}
constexpr bool Off(std::uint8_t n) {
  return n == 0 || n == '0';
}

}  // namespace lablox::escp
