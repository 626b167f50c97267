#include "platform/terminal/csi_keys.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace lablox {

namespace {

// The PC's scan codes of the letter keys, for Alt+letter.
constexpr std::uint8_t kLetterScan[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A-M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N-Z
};
constexpr std::uint8_t kAltMinus = 130;
constexpr std::uint8_t kAltEquals = 131;

// Key codes of the kitty protocol that stand for keys without a character.
constexpr char32_t kKittyEsc = 27;
constexpr char32_t kKittyEnter = 13;
constexpr char32_t kKittyTab = 9;
constexpr char32_t kKittyBackspace = 127;
constexpr char32_t kKittyFirstPrivate = 57344;  // Caps Lock, keypad, media, modifier keys
constexpr char32_t kKittyKeypad0 = 57399;
constexpr char32_t kKittyKeypadEnter = 57414;

// One parameter: its first number (sub-parameters after ':' apart), or fallback when empty.
struct Field {
  std::vector<long> parts;  // -1 where a part is empty
  long First(long fallback) const { return parts.empty() || parts[0] < 0 ? fallback : parts[0]; }
  long At(std::size_t i) const { return i < parts.size() ? parts[i] : -1; }
};

// The parameters of a sequence; nullopt when one is not a number.
std::optional<std::vector<Field>> Fields(std::string_view params) {
  std::vector<Field> fields(1);
  std::string_view rest = params;
  while (true) {
    std::size_t end = rest.find_first_of(":;");
    std::string_view part = rest.substr(0, end);
    long value = -1;
    if (!part.empty()) {
      auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
      if (ec != std::errc{} || ptr != part.data() + part.size() || value > 0x10FFFF) {
        return std::nullopt;
      }
    }
    fields.back().parts.push_back(value);
    if (end == std::string_view::npos) break;
    if (rest[end] == ';') fields.emplace_back();
    rest.remove_prefix(end + 1);
  }
  return fields;
}

LockKeys LocksOf(int modifiers) {
  return {(modifiers & modifier::kCapsLock) != 0, (modifiers & modifier::kNumLock) != 0};
}

std::optional<Key> Character(char32_t code_point) {
  if (code_point < 0x20 || code_point == 0x7F) return std::nullopt;
  auto code = UnicodeToCp437(code_point);
  // A character the PC does not have is refused; so are the glyphs of the control codes,
  // which would arrive as Ctrl keys.
  if (!code || *code < 0x20 || *code == 0x7F) return Key::Extended(scan::kUnprintable);
  return Key::Char(*code);
}

// A kitty key event: key code (with its shifted form), modifiers and the text it typed.
std::optional<Key> KittyKey(const std::vector<Field>& fields, int modifiers) {
  const long code = fields[0].First(-1);
  if (code < 0) return std::nullopt;
  const auto key = static_cast<char32_t>(code);
  const bool shift = modifiers & modifier::kShift;
  const bool command = modifiers & (modifier::kAlt | modifier::kCtrl | modifier::kMeta);
  switch (key) {
    case kKittyEsc:
      return Key::Char(kEscChar);
    case kKittyEnter:
    case kKittyKeypadEnter:
      return Key::Char(kEnterChar);
    case kKittyTab:
      return shift ? Key::Extended(scan::kShiftTab) : Key::Char(kTabChar);
    case kKittyBackspace:
      return Key::Char(kBackspaceChar);
    default:
      break;
  }
  if (key >= kKittyFirstPrivate) {
    // The keypad's digits when they type; lock and modifier keys alone are no DOS key.
    if (fields.size() > 2 && fields[2].First(-1) > 0) {
      return Character(static_cast<char32_t>(fields[2].First(-1)));
    }
    if (key >= kKittyKeypad0 && key < kKittyKeypad0 + 10 && (modifiers & modifier::kNumLock)) {
      return Key::Char(static_cast<std::uint8_t>('0' + (key - kKittyKeypad0)));
    }
    return std::nullopt;
  }
  if (command) return CharWithModifiers(key, modifiers);
  // What the key typed: the text the terminal reports, else its shifted form, else the key
  // itself with Caps Lock applied to letters.
  if (fields.size() > 2 && fields[2].First(-1) > 0) {
    return Character(static_cast<char32_t>(fields[2].First(-1)));
  }
  if (shift && fields[0].At(1) > 0) return Character(static_cast<char32_t>(fields[0].At(1)));
  char32_t typed = key;
  bool upper = shift != ((modifiers & modifier::kCapsLock) != 0);
  if (typed >= U'a' && typed <= U'z' && upper) typed = typed - U'a' + U'A';
  return Character(typed);
}

}  // namespace

std::size_t CsiLength(std::string_view s, std::size_t* stop) {
  for (std::size_t i = 2; i < s.size(); ++i) {
    auto c = static_cast<std::uint8_t>(s[i]);
    if (c >= 0x40 && c <= 0x7E) return i + 1;
    if (c < 0x20 || c > 0x3F) {
      if (stop) *stop = i;
      return std::string_view::npos;
    }
  }
  return 0;
}

std::optional<Key> CharWithModifiers(char32_t c, int modifiers) {
  if (modifiers & (modifier::kAlt | modifier::kMeta)) {
    if (c >= U'a' && c <= U'z') return Key::Extended(kLetterScan[c - U'a']);
    if (c >= U'A' && c <= U'Z') return Key::Extended(kLetterScan[c - U'A']);
    // Alt+1 to Alt+9 and Alt+0 are F1 to F10, trapped like the real keys.
    if (c >= U'1' && c <= U'9')
      return Key::Extended(static_cast<std::uint8_t>(scan::kF1 + c - U'1'));
    if (c == U'0') return Key::Extended(scan::kF10);
    if (c == U'-') return Key::Extended(kAltMinus);
    if (c == U'=') return Key::Extended(kAltEquals);
    return std::nullopt;
  }
  if (modifiers & modifier::kCtrl) {
    if (c >= U'a' && c <= U'z') return Key::Char(static_cast<std::uint8_t>(c - U'a' + 1));
    if (c >= U'A' && c <= U'Z') return Key::Char(static_cast<std::uint8_t>(c - U'A' + 1));
    if (c >= U'[' && c <= U'_') return Key::Char(static_cast<std::uint8_t>(c - U'@'));
    return std::nullopt;
  }
  if (c == kKittyTab && (modifiers & modifier::kShift)) return Key::Extended(scan::kShiftTab);
  if (c == kKittyEnter) return Key::Char(kEnterChar);
  if (c == kKittyBackspace || c == 8) return Key::Char(kBackspaceChar);
  if (c == kKittyEsc) return Key::Char(kEscChar);
  if (c == kKittyTab) return Key::Char(kTabChar);
  return Character(c);
}

CsiMeaning ReadCsi(const CsiSequence& csi) {
  CsiMeaning meaning;
  if (csi.marker != 0) {
    // Replies: CSI ? flags u answers the kitty query; the rest (device attributes, mode
    // reports) only need to go.
    meaning.kitty_reply = csi.marker == '?' && csi.final == 'u';
    meaning.attributes_reply = csi.marker == '?' && csi.final == 'c';
    return meaning;
  }
  auto fields = Fields(csi.params);
  if (!fields) return meaning;
  const long mods_field = fields->size() > 1 ? (*fields)[1].First(1) : 1;
  if (mods_field < 1 || mods_field > 256) return meaning;
  const int modifiers = static_cast<int>(mods_field - 1);
  if (fields->size() > 1) meaning.locks = LocksOf(modifiers);

  if (csi.final == 'u') {
    meaning.locks = LocksOf(modifiers);
    meaning.key = KittyKey(*fields, modifiers);
    return meaning;
  }
  if (csi.final == '~' && (*fields)[0].First(0) == 27 && fields->size() == 3) {
    // modifyOtherKeys: CSI 27 ; modifiers ; character ~
    meaning.key = CharWithModifiers(static_cast<char32_t>((*fields)[2].First(0)), modifiers);
    return meaning;
  }
  // Any other key with a modifier parameter: the table's form with Shift, Alt, Ctrl and Meta
  // only (kitty adds its lock and Super bits, and may send an event type).
  const int kept = modifiers & (modifier::kShift | modifier::kAlt | modifier::kCtrl);
  const long number = (*fields)[0].First(1);
  std::string canonical = "\x1b[";
  if (kept == 0) {
    if (csi.final == '~' || number != 1) canonical += std::to_string(number);
  } else {
    canonical += std::to_string(number) + ';' + std::to_string(kept + 1);
  }
  canonical += csi.final;
  meaning.canonical = std::move(canonical);
  return meaning;
}

Key WithHeldModifiers(Key key, int modifiers) {
  if (modifiers & modifier::kShift && key == Key::Char(kTabChar)) {
    return Key::Extended(scan::kShiftTab);
  }
  if (!(modifiers & modifier::kCtrl) || !key.IsExtended()) return key;
  switch (key.scan) {
    case scan::kLeft:
      return Key::Extended(scan::kCtrlLeft);
    case scan::kRight:
      return Key::Extended(scan::kCtrlRight);
    case scan::kEnd:
      return Key::Extended(scan::kCtrlEnd);
    case scan::kHome:
      return Key::Extended(scan::kCtrlHome);
    case scan::kPgUp:
      return Key::Extended(scan::kCtrlPgUp);
    case scan::kPgDn:
      return Key::Extended(scan::kCtrlPgDn);
    default:
      return key;
  }
}

}  // namespace lablox
