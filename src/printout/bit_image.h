#pragma once

#include <cstdint>

namespace lablox {

// The head's graphics positions are counted in 1/720 inch, which every density of a 9-pin
// FX falls on (60, 72, 80, 90, 120, 144 and 240 dots an inch); text stays in 1/240.
inline constexpr int kFineUnitsPerDot = 3;  // 1/720 inch in a 1/240 inch

// One bit-image mode: ESC * m (or ESC K, L, Y, Z as ESC ? assigns them, or ESC ^).
struct BitImageMode {
  int step = 12;             // 1/720 inch from one column to the next
  int bytes_per_column = 1;  // 2 for ESC ^; 3 or 6 for a 24-pin mode's data
  bool prints = true;        // false: a mode of other printers, its data only skipped
  bool adjacent = true;      // false: a pin cannot strike two columns running (ESC Y, Z)
  bool nine_pins = false;    // ESC ^: the second byte of a column carries pin 9 (its bit 7)
};

// ESC * m. The FX-85's modes 0 to 7 (the FX-80 has 0 to 6); the 24-pin modes (32 to 40,
// 71 to 73) are skipped with their 3 or 6 bytes a column, any other with 1.
BitImageMode BitImageModeOf(int m);
// ESC ^ m: 9-pin graphics, m = 0 single density (60 dpi), 1 double (120 dpi).
BitImageMode NinePinModeOf(int m);

// A bit image being received: its columns come one byte at a time.
class BitImageRun {
 public:
  BitImageRun() = default;
  BitImageRun(BitImageMode mode, long columns) : mode_(mode), columns_left_(columns) {}

  bool active() const { return columns_left_ > 0; }
  const BitImageMode& mode() const { return mode_; }
  // Takes one data byte; true when it ends a column, whose pins (bit 8 pin 1 ... bit 0
  // pin 9) are then in `pins`, with the dots a pin could not strike taken out.
  bool Take(std::uint8_t byte, std::uint16_t* pins);

 private:
  BitImageMode mode_;
  long columns_left_ = 0;
  int have_ = 0;                 // bytes of the column so far
  std::uint16_t column_ = 0;     // its pins so far
  std::uint16_t last_pins_ = 0;  // the pins the last column struck
};

}  // namespace lablox
