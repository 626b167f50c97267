#pragma once

#include <cstdint>
#include <string>

namespace lablox {

// A key as DOS hands it over: one character (1-255), or, for an extended key, a zero
// character followed by the key's scan code.
struct Key {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;

  static constexpr Key Char(std::uint8_t c) { return Key{c, 0}; }
  static constexpr Key Extended(std::uint8_t scan_code) { return Key{0, scan_code}; }

  constexpr bool IsExtended() const { return ch == 0; }
  constexpr bool operator==(const Key&) const = default;

  // The key as the program's texts hold it: one character, or a zero and the scan code.
  std::string Text() const {
    return IsExtended() ? std::string{'\0', static_cast<char>(scan)}
                        : std::string(1, static_cast<char>(ch));
  }
};

// Scan codes of the PC keyboard that the program and the terminal decoder use.
namespace scan {
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kAltR = 19;
inline constexpr std::uint8_t kAltA = 30;
inline constexpr std::uint8_t kAltC = 46;
inline constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;
inline constexpr std::uint8_t kShiftF1 = 84;  // Shift+F1..F10 are 84..93
inline constexpr std::uint8_t kCtrlF1 = 94;   // Ctrl+F1..F10 are 94..103
inline constexpr std::uint8_t kAltF1 = 104;   // Alt+F1..F10 are 104..113
inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlEnd = 117;
inline constexpr std::uint8_t kCtrlPgDn = 118;
inline constexpr std::uint8_t kCtrlHome = 119;
inline constexpr std::uint8_t kAlt1 = 120;  // Alt+1..Alt+9, Alt+0 are 120..129
inline constexpr std::uint8_t kCtrlPgUp = 132;
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
// No key of the PC's: a character typed or pasted that code page 437 does not have, so
// the printer cannot print it. The line editor refuses it with its tone.
inline constexpr std::uint8_t kUnprintable = 255;
}  // namespace scan

inline constexpr std::uint8_t kEscChar = 27;
inline constexpr std::uint8_t kEnterChar = 13;
inline constexpr std::uint8_t kTabChar = 9;
inline constexpr std::uint8_t kBackspaceChar = 8;

}  // namespace lablox
