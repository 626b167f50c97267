#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "platform/cp437.h"
#include "platform/deadline.h"
#include "platform/keyboard.h"
#include "platform/terminal/csi_keys.h"

namespace lablox {

namespace {

constexpr char kEsc = '\x1b';

std::uint8_t Byte(std::string_view s, std::size_t i) {
  return static_cast<std::uint8_t>(s[i]);
}

}  // namespace

int EscapeDelayMs(const char* escdelay) {
  if (escdelay == nullptr) return kDefaultEscapeDelayMs;
  int value = 0;
  const char* end = escdelay + std::strlen(escdelay);
  auto [ptr, error] = std::from_chars(escdelay, end, value);
  if (error != std::errc{} || ptr != end || ptr == escdelay) return kDefaultEscapeDelayMs;
  return std::clamp(value, 0, 1000);
}

KeyDecoder::KeyDecoder(int escape_delay_ms)
    : delay_(escape_delay_ms / 1000.0), deadline_(kForever) {}

void KeyDecoder::Feed(std::string_view bytes, double now, int held_modifiers) {
  if (bytes.empty()) return;
  held_ = held_modifiers;
  pending_ += bytes;
  Decode(false);
  deadline_ = pending_.empty() && !overlong_ ? kForever : now + delay_;
}

void KeyDecoder::Expire(double now) {
  if ((pending_.empty() && !overlong_) || now < deadline_) return;
  // A pause ends an over-long sequence too, so that the keys typed after it count.
  overlong_ = false;
  Decode(true);
  deadline_ = kForever;
}

void KeyDecoder::Take(std::vector<Key>& keys) {
  keys.insert(keys.end(), keys_.begin(), keys_.end());
  keys_.clear();
}

bool KeyDecoder::SkipOverlong(std::string_view& rest) {
  while (!rest.empty()) {
    const std::uint8_t c = Byte(rest, 0);
    // Parameter and intermediate bytes go on; a final byte ends the sequence with itself,
    // anything else ends it and counts on its own.
    if (c < 0x20 || c > 0x7E) return overlong_ = false;
    rest.remove_prefix(1);
    if (c >= 0x40) return overlong_ = false;
  }
  return true;
}

void KeyDecoder::Decode(bool final) {
  std::string_view rest = pending_;
  if (overlong_ && SkipOverlong(rest)) {
    pending_.clear();
    return;
  }
  while (!rest.empty()) {
    Step step = Next(rest, final);
    if (step.kind == Kind::kWait) {
      // Only a control sequence waits this long; what is left of it goes as it comes.
      if (rest.size() > kLongestSequence) {
        overlong_ = true;
        rest = {};
      }
      break;
    }
    // A run of characters the PC does not have, pasted together, is refused once.
    const Key unprintable = Key::Extended(scan::kUnprintable);
    const bool repeated = step.key == unprintable && !keys_.empty() && keys_.back() == unprintable;
    if (step.kind == Kind::kKey && keys_.size() < kHeldKeys && !repeated) {
      keys_.push_back(WithHeldModifiers(step.key, held_));
    }
    if (step.kitty_reply) kitty_ = true;
    if (step.attributes_reply) ++attribute_replies_;
    if (step.locks) {
      locks_ = *step.locks;
    } else if (kitty_ && step.kind == Kind::kKey && rest.size() > 1 && rest[0] == kEsc &&
               rest[1] == '[') {
      // With the kitty protocol every key says its lock state; none said means both off.
      locks_ = LockKeys{false, false};
    }
    rest.remove_prefix(step.length);
  }
  pending_.erase(0, pending_.size() - rest.size());
}

KeyDecoder::Step KeyDecoder::Next(std::string_view s, bool final) const {
  std::uint8_t b = Byte(s, 0);
  if (b == kEsc) return Escape(s, final);
  if (b >= 0x80) return charset_.utf8 ? Utf8(s, final) : HighByte(b);
  switch (b) {
    case 0x00:  // Ctrl+Space: nothing on the PC's character path
      return {Kind::kDrop, 1};
    case '\r':
    case '\n':
      return {Kind::kKey, 1, Key::Char(kEnterChar)};
    case 0x7F:
    case 0x08:
      return {Kind::kKey, 1, Key::Char(kBackspaceChar)};
    default:
      // Printable ASCII, Tab and the Ctrl+letter codes pass as they are.
      return {Kind::kKey, 1, Key::Char(b)};
  }
}

KeyDecoder::Step KeyDecoder::Escape(std::string_view s, bool final) const {
  if (s.size() == 1) return final ? Step{Kind::kKey, 1, Key::Char(kEscChar)} : Step{Kind::kWait};
  if (table_.Extends(s) && !final) return {Kind::kWait};
  if (auto known = table_.LongestPrefix(s)) return {Kind::kKey, known->second, known->first};
  switch (s[1]) {
    case '[':
      return UnknownCsi(s, final);
    case 'O':
      return UnknownSs3(s, final);
    case kEsc:
      return EscapePrefix(s, final);
    default:
      return Alt(s, final);
  }
}

KeyDecoder::Step KeyDecoder::UnknownCsi(std::string_view s, bool final) const {
  // The Linux console's ESC [ [ X.
  if (s.size() >= 3 && s[2] == '[') {
    if (s.size() >= 4) return {Kind::kDrop, 4};
    return final ? Step{Kind::kDrop, s.size()} : Step{Kind::kWait};
  }
  // Parameter and intermediate bytes up to the final byte; anything else ends the sequence
  // early and is decoded on its own.
  std::size_t stop = 0;
  std::size_t length = CsiLength(s, &stop);
  if (length == std::string_view::npos) return {Kind::kDrop, stop};
  if (length == 0) return final ? Step{Kind::kDrop, s.size()} : Step{Kind::kWait};

  std::string_view body = s.substr(2, length - 3);
  CsiSequence csi;
  if (!body.empty() && body.front() >= '<' && body.front() <= '?') {
    csi.marker = body.front();
    body.remove_prefix(1);
  }
  csi.params = body;
  csi.final = s[length - 1];
  if (body.find_first_not_of("0123456789:;") != std::string_view::npos) {
    return {Kind::kDrop, length};  // intermediate bytes: a reply, never a key
  }
  CsiMeaning meaning = ReadCsi(csi);
  Step step{meaning.key ? Kind::kKey : Kind::kDrop, length, meaning.key.value_or(Key{})};
  step.locks = meaning.locks;
  step.kitty_reply = meaning.kitty_reply;
  step.attributes_reply = meaning.attributes_reply;
  if (!meaning.canonical.empty()) {
    auto known = table_.LongestPrefix(meaning.canonical);
    if (known && known->second == meaning.canonical.size()) {
      step.kind = Kind::kKey;
      step.key = known->first;
    }
  }
  return step;
}

KeyDecoder::Step KeyDecoder::UnknownSs3(std::string_view s, bool final) const {
  // ESC O alone is Alt+O; with a third byte it is an SS3 sequence of three bytes.
  const Key alt_o = *CharWithModifiers(U'O', modifier::kAlt);
  if (s.size() == 2) return final ? Step{Kind::kKey, 2, alt_o} : Step{Kind::kWait};
  std::uint8_t third = Byte(s, 2);
  if (third >= 0x20 && third <= 0x7E) return {Kind::kDrop, 3};
  return {Kind::kKey, 2, alt_o};
}

KeyDecoder::Step KeyDecoder::EscapePrefix(std::string_view s, bool final) const {
  // ESC before a sequence is Alt with that key (rxvt); before anything else the first ESC
  // is an Esc key of its own.
  if (s.size() == 2) return final ? Step{Kind::kKey, 1, Key::Char(kEscChar)} : Step{Kind::kWait};
  if (s[2] != '[' && s[2] != 'O') return {Kind::kKey, 1, Key::Char(kEscChar)};
  Step inner = Escape(s.substr(1), final);
  if (inner.kind == Kind::kWait) return inner;
  // Of the keys with Alt, only the function keys mean something on the PC.
  Key key = inner.key;
  if (inner.kind == Kind::kKey && key.IsExtended() && key.scan >= scan::kF1 &&
      key.scan <= scan::kF10) {
    auto alt = static_cast<std::uint8_t>(key.scan - scan::kF1 + scan::kAltF1);
    return {Kind::kKey, inner.length + 1, Key::Extended(alt)};
  }
  return {Kind::kDrop, inner.length + 1};
}

KeyDecoder::Step KeyDecoder::Alt(std::string_view s, bool final) const {
  std::uint8_t c = Byte(s, 1);
  if (c >= 0x80) {
    // Alt with a non-ASCII character: nothing on the PC; the whole character goes.
    if (!charset_.utf8) return {Kind::kDrop, 2};
    Step inner = Utf8(s.substr(1), final);
    if (inner.kind == Kind::kWait) return inner;
    return {Kind::kDrop, inner.length + 1};
  }
  // The Linux console sends Shift+Tab as Meta+Tab.
  if (c == kTabChar) return {Kind::kKey, 2, Key::Extended(scan::kShiftTab)};
  // Alt with anything that has no DOS key goes.
  if (auto key = CharWithModifiers(c, modifier::kAlt)) return {Kind::kKey, 2, *key};
  return {Kind::kDrop, 2};
}

KeyDecoder::Step KeyDecoder::HighByte(std::uint8_t byte) const {
  // As with UTF-8, a character the PC does not have is refused.
  const std::uint8_t code = charset_.typed[byte - 0x80];
  return {Kind::kKey, 1, code != 0 ? Key::Char(code) : Key::Extended(scan::kUnprintable)};
}

KeyDecoder::Step KeyDecoder::Utf8(std::string_view s, bool final) const {
  std::uint8_t lead = Byte(s, 0);
  std::size_t length;
  char32_t code_point;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
  } else {
    return {Kind::kDrop, 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= s.size()) return final ? Step{Kind::kDrop, s.size()} : Step{Kind::kWait};
    std::uint8_t next = Byte(s, i);
    if ((next & 0xC0) != 0x80) return {Kind::kDrop, i};
    code_point = (code_point << 6) | (next & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  bool valid = code_point >= kSmallest[length] && code_point <= 0x10FFFF &&
               (code_point < 0xD800 || code_point > 0xDFFF);
  if (!valid) return {Kind::kDrop, length};
  // A character the PC does not have is refused, not lost without a word; so are the
  // glyphs of the control codes, which would arrive as Ctrl keys.
  auto code = UnicodeToCp437(code_point);
  if (!code || *code < 0x20 || *code == 0x7F) {
    return {Kind::kKey, length, Key::Extended(scan::kUnprintable)};
  }
  return {Kind::kKey, length, Key::Char(*code)};
}

}  // namespace lablox
