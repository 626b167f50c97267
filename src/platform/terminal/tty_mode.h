#pragma once

#include <termios.h>

#include <string_view>

namespace lablox {

// The terminal mode while the program runs: bytes come in one by one, unechoed and
// untranslated, and output goes out as written. ISIG stays on, so Ctrl+C, Ctrl+\ and
// Ctrl+Z still raise their signals.
termios RawMode(const termios& original);

// Switches to the alternate screen and hides the cursor (the first frame shows it where
// the program wants it).
inline constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[?25l";

// Puts back what kEnterScreen and the frames changed: colours, cursor shape and visibility,
// and the screen the shell was using.
inline constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";

}  // namespace lablox
