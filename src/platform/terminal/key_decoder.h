#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/deadline.h"
#include "platform/key.h"
#include "platform/keyboard.h"
#include "platform/terminal/key_table.h"
#include "platform/terminal/locale_charset.h"

namespace lablox {

inline constexpr int kDefaultEscapeDelayMs = 30;

// The escape delay in milliseconds from the value of $ESCDELAY (null when unset); anything
// that is not a number gives the default, and the value is held to 0-1000.
int EscapeDelayMs(const char* escdelay);

// Turns the bytes a terminal sends into DOS keys. Bytes may come in any pieces: a sequence
// split across reads is put together again. A lone ESC is the Esc key only when nothing
// follows it within the escape delay; an incomplete sequence left that long is dropped.
// A sequence that grows past the longest a terminal sends is dropped at once, the rest of
// it too as it comes, so no flood of input is held.
class KeyDecoder {
 public:
  static constexpr std::size_t kLongestSequence = 256;
  // Decoded keys not yet taken are held up to this many; later ones are dropped, as a full
  // type-ahead drops them.
  static constexpr std::size_t kHeldKeys = 256;

  explicit KeyDecoder(int escape_delay_ms = kDefaultEscapeDelayMs);

  void MergeTerminfo(const std::vector<TerminfoKey>& terminfo) { table_.Merge(terminfo); }

  // Bytes from 0x80 up are characters of this set (UTF-8 until told otherwise).
  void ReadBytesAs(const LocaleCharset& charset) { charset_ = charset; }

  // Takes in bytes that arrived at time now (seconds). held_modifiers are the modifier keys
  // held as they came, where the terminal tells them apart from the bytes (the Linux
  // console's shift state), as bits of modifier::.
  void Feed(std::string_view bytes, double now, int held_modifiers = 0);

  // When the bytes held back must be decided: kForever when nothing is held back.
  double Deadline() const { return deadline_; }

  // Decides what is held back once its deadline has come.
  void Expire(double now);

  // Moves the decoded keys to the end of keys.
  void Take(std::vector<Key>& keys);

  bool HasKeys() const { return !keys_.empty(); }
  // How many bytes are held back, waiting for the rest of a sequence.
  std::size_t Held() const { return pending_.size(); }

  // The lock state the last key event carried (kitty keyboard protocol), if any did.
  std::optional<LockKeys> Locks() const { return locks_; }
  // Whether the terminal answered the kitty protocol query.
  bool KittyAnswered() const { return kitty_; }
  // How many device attributes replies came.
  int AttributeReplies() const { return attribute_replies_; }

 private:
  enum class Kind { kKey, kDrop, kWait };
  struct Step {
    Kind kind;
    std::size_t length = 0;
    Key key{};
    std::optional<LockKeys> locks{};
    bool kitty_reply = false;
    bool attributes_reply = false;
  };

  // What the bytes at the start of s are; final when no more bytes will be waited for.
  Step Next(std::string_view s, bool final) const;
  Step Escape(std::string_view s, bool final) const;
  Step UnknownCsi(std::string_view s, bool final) const;
  Step UnknownSs3(std::string_view s, bool final) const;
  Step EscapePrefix(std::string_view s, bool final) const;
  Step Alt(std::string_view s, bool final) const;
  Step Utf8(std::string_view s, bool final) const;
  // A byte from 0x80 up in a set of one byte a character.
  Step HighByte(std::uint8_t byte) const;
  void Decode(bool final);
  // Drops what is left of an over-long control sequence; false once it has ended.
  bool SkipOverlong(std::string_view& rest);

  KeyTable table_;
  LocaleCharset charset_;
  double delay_;
  std::string pending_;
  std::vector<Key> keys_;
  double deadline_;
  int held_ = 0;
  bool overlong_ = false;  // inside a control sequence that went on too long
  bool kitty_ = false;
  int attribute_replies_ = 0;
  std::optional<LockKeys> locks_;
};

}  // namespace lablox
