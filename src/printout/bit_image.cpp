#include "printout/bit_image.h"

namespace lablox {

BitImageMode BitImageModeOf(int m) {
  switch (m) {
    case 0:
      return {12, 1, true, true, false};  // 60 dpi
    case 1:
      return {6, 1, true, true, false};  // 120 dpi
    case 2:
      return {6, 1, true, false, false};  // 120 dpi at double speed
    case 3:
      return {3, 1, true, false, false};  // 240 dpi
    case 4:
      return {9, 1, true, true, false};  // 80 dpi, CRT I
    case 5:
      return {10, 1, true, true, false};  // 72 dpi, the one-to-one plotter
    case 6:
      return {8, 1, true, true, false};  // 90 dpi, CRT II
    case 7:
      return {5, 1, true, true, false};  // 144 dpi
    case 32:
    case 33:
    case 38:
    case 39:
    case 40:
      return {12, 3, false, true, false};
    case 71:
    case 72:
    case 73:
      return {12, 6, false, true, false};
    default:
      return {12, 1, false, true, false};
  }
}

BitImageMode NinePinModeOf(int m) {
  BitImageMode mode = BitImageModeOf(m == 1 ? 1 : 0);
  mode.bytes_per_column = 2;
  mode.nine_pins = true;
  mode.prints = m == 0 || m == 1;
  return mode;
}

bool BitImageRun::Take(std::uint8_t byte, std::uint16_t* pins) {
  if (columns_left_ <= 0) return false;
  if (have_ == 0) {
    column_ = static_cast<std::uint16_t>(byte << 1);
  } else if (have_ == 1 && mode_.nine_pins) {
    column_ = static_cast<std::uint16_t>(column_ | byte >> 7);
  }
  if (++have_ < mode_.bytes_per_column) return false;
  have_ = 0;
  --columns_left_;
  std::uint16_t struck = column_;
  // At double speed and 240 dpi a pin needs a column's rest after it strikes.
  if (!mode_.adjacent) struck &= static_cast<std::uint16_t>(~last_pins_);
  last_pins_ = struck;
  *pins = struck;
  return true;
}

}  // namespace lablox
