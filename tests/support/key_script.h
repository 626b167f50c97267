#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/key.h"

namespace lablox::test {

// Keys for a test to type, in order.
using Script = std::vector<Key>;

// The keys of a typed text, one character each.
inline Script T(std::string_view typed) {
  Script keys;
  for (char c : typed) keys.push_back(Key::Char(static_cast<std::uint8_t>(c)));
  return keys;
}
inline Script Enters(int n) {
  return Script(static_cast<std::size_t>(n), Key::Char(13));
}
inline Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline Script operator+(Script a, Key k) {
  a.push_back(k);
  return a;
}

inline constexpr Key kLeft = Key::Extended(scan::kLeft);
inline constexpr Key kRight = Key::Extended(scan::kRight);
inline constexpr Key kIns = Key::Extended(scan::kIns);
inline constexpr Key kDel = Key::Extended(scan::kDel);
inline constexpr Key kCtrlLeft = Key::Extended(scan::kCtrlLeft);
inline constexpr Key kCtrlRight = Key::Extended(scan::kCtrlRight);
inline constexpr Key kCtrlEnd = Key::Extended(scan::kCtrlEnd);
inline constexpr Key kShiftTab = Key::Extended(scan::kShiftTab);
inline constexpr Key kAltC = Key::Extended(scan::kAltC);
inline constexpr Key kAltR = Key::Extended(scan::kAltR);
inline constexpr Key kBackspace = Key::Char(kBackspaceChar);
inline constexpr Key kTab = Key::Char(kTabChar);

}  // namespace lablox::test
