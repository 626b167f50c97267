#pragma once

#include <string_view>
#include <vector>

#include "platform/key.h"
#include "support/headless_pc.h"

namespace lablox::test {

// Keys of whole sessions, put together with +.
using KeyScript = std::vector<Key>;

inline KeyScript Typed(std::string_view text) {
  KeyScript keys;
  for (char c : text) keys.push_back(Key::Char(static_cast<std::uint8_t>(c)));
  return keys;
}
inline KeyScript operator+(KeyScript a, const KeyScript& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline KeyScript operator+(KeyScript a, Key k) {
  a.push_back(k);
  return a;
}

// The 4.0 x 1.5 label (no Notation field) and a name alone: Enter through the rest.
inline KeyScript SmallLabelForm() {
  KeyScript keys{kDown, kEnter};
  keys = keys + Typed("Ann");
  for (int field = 1; field <= 8; ++field) keys.push_back(kEnter);
  return keys;
}

// The quantity, then any key at the alignment prompt: the labels print.
inline KeyScript PrintLabels(int quantity) {
  return Typed(std::to_string(quantity)) + kEnter + Key::Char(' ');
}

}  // namespace lablox::test
