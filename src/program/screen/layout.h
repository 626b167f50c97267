#pragma once

namespace lablox {

// Places on the screen that several screens share; the panel itself is in panel.h.
struct ScreenPlace {
  int row, col;
};

// Row 23, columns 27 to 54, under the panel: the hint line. Its full-width texts start at
// column 27, the short ones ("Press F10 to Quit", "   Press a key   ") at 31.
inline constexpr ScreenPlace kHintLine{23, 27};
inline constexpr ScreenPlace kShortHint{23, 31};

// The function-key status fields at the foot of the screen.
inline constexpr ScreenPlace kSchemeStatus{23, 10};
inline constexpr ScreenPlace kSoundStatus{24, 10};
inline constexpr ScreenPlace kBoldStatus{23, 63};
inline constexpr ScreenPlace kDoubleStrikeStatus{24, 63};

}  // namespace lablox
