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

// Keyboard modes that make keys unambiguous, where the terminal has them: normal cursor keys
// and keypad, metaSendsEscape (its old setting saved), xterm's modifyOtherKeys, and the kitty
// keyboard protocol (disambiguated keys, alternate keys, every key as an escape code, with
// its text), which a query asks after; device attributes last, so a reply to them marks
// the end of the replies. Not for the Linux console, which would take some for other things.
inline constexpr std::string_view kKeyboardModes =
    "\x1b[?1l\x1b>\x1b[?1036s\x1b[?1036h\x1b[>4;1m\x1b[>29u\x1b[?u\x1b[c";

// Puts back what kKeyboardModes changed.
inline constexpr std::string_view kKeyboardModesOff = "\x1b[<u\x1b[>4m\x1b[?1036r";

// Asks for the device attributes: the reply tells that every earlier reply has come.
inline constexpr std::string_view kAskAttributes = "\x1b[c";

// The Linux console's own palette registers back to its defaults, and its cursor.
inline constexpr std::string_view kConsoleReset = "\x1b]R\x1b[?0c";

// Puts back what kEnterScreen and the frames changed: colours, cursor shape and visibility,
// and the screen the shell was using.
inline constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";

}  // namespace lablox
