#pragma once

#include <optional>
#include <string_view>

#include "platform/key.h"
#include "platform/keyboard.h"

namespace lablox {

// Modifier bits of a key event, as xterm and the kitty keyboard protocol count them (their
// parameter is one more than these).
namespace modifier {
inline constexpr int kShift = 1;
inline constexpr int kAlt = 2;
inline constexpr int kCtrl = 4;
inline constexpr int kMeta = 8;  // xterm's Meta; kitty's Super
inline constexpr int kCapsLock = 64;
inline constexpr int kNumLock = 128;
}  // namespace modifier

// A complete control sequence ESC [ params final, as sent for a key or as a reply.
struct CsiSequence {
  char marker = 0;  // '?', '>', '<' or '=' before the parameters; 0 if none
  std::string_view params;
  char final = 0;
};

// What one such sequence means beyond the fixed key table.
struct CsiMeaning {
  std::optional<Key> key;         // the DOS key, if there is one
  std::optional<LockKeys> locks;  // the lock state the event carried
  bool kitty_reply = false;       // the terminal answered the kitty protocol query
  bool attributes_reply = false;  // the terminal answered the device attributes query
  // The same key in the form the key table knows (modifiers beyond Shift, Alt and Ctrl
  // taken away), when it is not a key of its own.
  std::string canonical;
};

// Splits ESC [ ... at the start of s: the length up to and with the final byte, 0 when the
// sequence is not complete yet, npos when a byte that cannot be in one came first (at that
// index, returned in *stop).
std::size_t CsiLength(std::string_view s, std::size_t* stop);

// Reads the kitty protocol's CSI ... u events, xterm's modifyOtherKeys CSI 27;m;c ~, replies
// to our queries, and keys whose modifier parameter carries lock or unknown bits.
CsiMeaning ReadCsi(const CsiSequence& csi);

// The DOS key for a character typed with modifiers: Alt+letter is its Alt key, Alt+digit
// stands for a function key (for terminals that keep F1 to F10 for themselves), Ctrl+letter
// is the control code; nothing for the combinations the PC has no key for.
std::optional<Key> CharWithModifiers(char32_t code_point, int modifiers);

// The key as the Linux console's shift state says it was pressed: it sends the plain
// forms of Tab and the cursor keys whatever modifier is held.
Key WithHeldModifiers(Key key, int modifiers);

}  // namespace lablox
