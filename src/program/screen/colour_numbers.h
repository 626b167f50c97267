#pragma once

namespace lablox {

// The text-mode colour numbers. A foreground takes any of them, plus kBlink for the same
// colour blinking; a background only the first eight count.
enum ColourNumber : int {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
  kBlink = 16,
};

}  // namespace lablox
