#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/key.h"

namespace lablox::test {

// Keys for a test to type, in order, put together with +.
using Script = std::vector<Key>;

// The keys of a typed text, one character each.
inline Script T(std::string_view typed) {
  Script keys;
  for (char c : typed) keys.push_back(Key::Char(static_cast<std::uint8_t>(c)));
  return keys;
}
inline Script Enters(int n) {
  return Script(static_cast<std::size_t>(n), Key::Char(kEnterChar));
}
inline Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline Script operator+(Script a, Key k) {
  a.push_back(k);
  return a;
}

inline constexpr Key kEnter = Key::Char(kEnterChar);
inline constexpr Key kEsc = Key::Char(kEscChar);
inline constexpr Key kBackspace = Key::Char(kBackspaceChar);
inline constexpr Key kTab = Key::Char(kTabChar);
inline constexpr Key kUp = Key::Extended(scan::kUp);
inline constexpr Key kDown = Key::Extended(scan::kDown);
inline constexpr Key kLeft = Key::Extended(scan::kLeft);
inline constexpr Key kRight = Key::Extended(scan::kRight);
inline constexpr Key kHome = Key::Extended(scan::kHome);
inline constexpr Key kEnd = Key::Extended(scan::kEnd);
inline constexpr Key kIns = Key::Extended(scan::kIns);
inline constexpr Key kDel = Key::Extended(scan::kDel);
inline constexpr Key kCtrlLeft = Key::Extended(scan::kCtrlLeft);
inline constexpr Key kCtrlRight = Key::Extended(scan::kCtrlRight);
inline constexpr Key kCtrlEnd = Key::Extended(scan::kCtrlEnd);
inline constexpr Key kShiftTab = Key::Extended(scan::kShiftTab);
inline constexpr Key kAltC = Key::Extended(scan::kAltC);
inline constexpr Key kAltR = Key::Extended(scan::kAltR);
// F1 to F10.
constexpr Key F(int n) {
  return Key::Extended(static_cast<std::uint8_t>(scan::kF1 - 1 + n));
}

}  // namespace lablox::test
