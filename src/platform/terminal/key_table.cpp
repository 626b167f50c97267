#include "platform/terminal/key_table.h"

#include <algorithm>
#include <cstdint>

namespace lablox {

namespace {

// What a PC key gives alone and with Shift, Ctrl or Alt; 0 where the BIOS gives nothing.
struct PcKey {
  std::uint8_t plain;
  std::uint8_t shift;
  std::uint8_t ctrl;
  std::uint8_t alt;
};

// Shift on the grey cursor keys gives the plain key, as on the PC.
constexpr PcKey kUp{scan::kUp, scan::kUp, 0, 0};
constexpr PcKey kDown{scan::kDown, scan::kDown, 0, 0};
constexpr PcKey kLeft{scan::kLeft, scan::kLeft, scan::kCtrlLeft, 0};
constexpr PcKey kRight{scan::kRight, scan::kRight, scan::kCtrlRight, 0};
constexpr PcKey kHome{scan::kHome, scan::kHome, scan::kCtrlHome, 0};
constexpr PcKey kEnd{scan::kEnd, scan::kEnd, scan::kCtrlEnd, 0};
constexpr PcKey kPgUp{scan::kPgUp, scan::kPgUp, scan::kCtrlPgUp, 0};
constexpr PcKey kPgDn{scan::kPgDn, scan::kPgDn, scan::kCtrlPgDn, 0};
constexpr PcKey kIns{scan::kIns, scan::kIns, 0, 0};
constexpr PcKey kDel{scan::kDel, scan::kDel, 0, 0};
constexpr PcKey kF11{scan::kF11, 135, 137, 139};
constexpr PcKey kF12{scan::kF12, 136, 138, 140};

constexpr PcKey Function(int n) {
  auto at = [n](std::uint8_t first) { return static_cast<std::uint8_t>(first + n - 1); };
  return {at(scan::kF1), at(scan::kShiftF1), at(scan::kCtrlF1), at(scan::kAltF1)};
}

// Modifier bits as xterm counts them (its parameter is one more than these).
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kMeta = 8;

// The BIOS looks at Alt first, then Ctrl, then Shift.
std::uint8_t Resolve(PcKey key, int modifiers) {
  if (modifiers & (kAlt | kMeta)) return key.alt;
  if (modifiers & kCtrl) return key.ctrl;
  if (modifiers & kShift) return key.shift;
  return key.plain;
}

constexpr std::string_view kEsc = "\x1b";

using Sequences = std::map<std::string, Key, std::less<>>;

struct Named {
  std::string_view name;
  Key key;
};

constexpr Named kTerminfoKeys[] = {
    {"kf1", Key::Extended(scan::kF1)},          {"kf2", Key::Extended(scan::kF1 + 1)},
    {"kf3", Key::Extended(scan::kF1 + 2)},      {"kf4", Key::Extended(scan::kF1 + 3)},
    {"kf5", Key::Extended(scan::kF1 + 4)},      {"kf6", Key::Extended(scan::kF1 + 5)},
    {"kf7", Key::Extended(scan::kF1 + 6)},      {"kf8", Key::Extended(scan::kF1 + 7)},
    {"kf9", Key::Extended(scan::kF1 + 8)},      {"kf10", Key::Extended(scan::kF10)},
    {"kf11", Key::Extended(scan::kF11)},        {"kf12", Key::Extended(scan::kF12)},
    {"kcuu1", Key::Extended(scan::kUp)},        {"kcud1", Key::Extended(scan::kDown)},
    {"kcub1", Key::Extended(scan::kLeft)},      {"kcuf1", Key::Extended(scan::kRight)},
    {"khome", Key::Extended(scan::kHome)},      {"kend", Key::Extended(scan::kEnd)},
    {"kich1", Key::Extended(scan::kIns)},       {"kdch1", Key::Extended(scan::kDel)},
    {"kpp", Key::Extended(scan::kPgUp)},        {"knp", Key::Extended(scan::kPgDn)},
    {"kcbt", Key::Extended(scan::kShiftTab)},   {"kLFT5", Key::Extended(scan::kCtrlLeft)},
    {"kRIT5", Key::Extended(scan::kCtrlRight)}, {"kEND5", Key::Extended(scan::kCtrlEnd)},
    {"kHOM5", Key::Extended(scan::kCtrlHome)},  {"kPRV5", Key::Extended(scan::kCtrlPgUp)},
    {"kNXT5", Key::Extended(scan::kCtrlPgDn)},
};

// The forms terminals are known to send.
Sequences BuildSequences() {
  Sequences sequences;
  auto put = [&sequences](std::string sequence, Key key) { sequences[std::move(sequence)] = key; };
  const std::string csi = std::string(kEsc) + '[';
  const std::string ss3 = std::string(kEsc) + 'O';
  auto add = [&put](std::string sequence, PcKey key, int modifiers) {
    if (std::uint8_t code = Resolve(key, modifiers)) put(std::move(sequence), Key::Extended(code));
  };

  // Keys named by a final letter: CSI X, SS3 X, CSI 1;m X and the older SS3 m X.
  const std::pair<char, PcKey> lettered[] = {
      {'A', kUp},  {'B', kDown},       {'C', kRight},      {'D', kLeft},       {'H', kHome},
      {'F', kEnd}, {'P', Function(1)}, {'Q', Function(2)}, {'R', Function(3)}, {'S', Function(4)},
  };
  for (auto [letter, key] : lettered) {
    // CSI R alone is a cursor position report, never F3.
    if (letter != 'R') add(csi + letter, key, 0);
    // We keep the cursor keys in normal mode, where SS3 C and SS3 D come only from PuTTY,
    // which sends them for Ctrl+Right and Ctrl+Left.
    add(ss3 + letter, key, letter == 'C' || letter == 'D' ? kCtrl : 0);
    for (int m = 2; m <= 16; ++m) {
      add(csi + "1;" + std::to_string(m) + letter, key, m - 1);
      add(ss3 + std::to_string(m) + letter, key, m - 1);
    }
  }

  // Keys named by a number: CSI n ~ and CSI n;m ~; rxvt marks Ctrl with ^, Shift with $ and
  // both with @.
  const std::pair<int, PcKey> numbered[] = {
      {1, kHome},        {2, kIns},          {3, kDel},         {4, kEnd},
      {5, kPgUp},        {6, kPgDn},         {7, kHome},        {8, kEnd},
      {11, Function(1)}, {12, Function(2)},  {13, Function(3)}, {14, Function(4)},
      {15, Function(5)}, {17, Function(6)},  {18, Function(7)}, {19, Function(8)},
      {20, Function(9)}, {21, Function(10)}, {23, kF11},        {24, kF12},
  };
  for (auto [number, key] : numbered) {
    std::string base = csi + std::to_string(number);
    add(base + '~', key, 0);
    add(base + '^', key, kCtrl);
    add(base + '$', key, kShift);
    add(base + '@', key, kCtrl | kShift);
    for (int m = 2; m <= 16; ++m) add(base + ';' + std::to_string(m) + '~', key, m - 1);
  }

  // rxvt numbers Shift+F3..F10 on from 25.
  const std::pair<int, int> rxvt_shifted[] = {{25, 3}, {26, 4}, {28, 5}, {29, 6},
                                              {31, 7}, {32, 8}, {33, 9}, {34, 10}};
  for (auto [number, f] : rxvt_shifted) {
    add(csi + std::to_string(number) + '~', Function(f), kShift);
    add(csi + std::to_string(number) + '^', Function(f), kCtrl | kShift);
  }

  // rxvt: Shift+arrows as CSI a-d, Ctrl+arrows as SS3 a-d.
  const std::pair<char, PcKey> rxvt_arrows[] = {
      {'a', kUp}, {'b', kDown}, {'c', kRight}, {'d', kLeft}};
  for (auto [letter, key] : rxvt_arrows) {
    add(csi + letter, key, kShift);
    add(ss3 + letter, key, kCtrl);
  }

  // The Linux console's F1-F5.
  for (int f = 1; f <= 5; ++f) add(csi + '[' + static_cast<char>('A' + f - 1), Function(f), 0);

  put(csi + 'Z', Key::Extended(scan::kShiftTab));
  put(csi + "1;2Z", Key::Extended(scan::kShiftTab));

  // The keypad in application mode gives what it is labelled with.
  put(ss3 + 'M', Key::Char(kEnterChar));
  for (char c : std::string_view("*+,-./")) {
    put(ss3 + static_cast<char>('j' + (c - '*')), Key::Char(static_cast<std::uint8_t>(c)));
  }
  for (int digit = 0; digit <= 9; ++digit) {
    put(ss3 + static_cast<char>('p' + digit), Key::Char(static_cast<std::uint8_t>('0' + digit)));
  }
  put(ss3 + 'X', Key::Char('='));
  return sequences;
}

}  // namespace

const KeyTable::Sequences& KeyTable::BuiltIn() {
  static const Sequences built_in = BuildSequences();
  return built_in;
}

std::size_t KeyTable::Longest(const Sequences& sequences) {
  std::size_t longest = 0;
  for (const auto& entry : sequences) longest = std::max(longest, entry.first.size());
  return longest;
}

void KeyTable::Merge(const std::vector<TerminfoKey>& terminfo) {
  for (const TerminfoKey& entry : terminfo) {
    // Named, not bound: clang 14 cannot capture structured bindings.
    const std::string& name = entry.first;
    const std::string& sequence = entry.second;
    // Shorter strings would shadow ESC + letter (Alt) or the introducers themselves.
    if (sequence.size() < 3 || sequence.front() != kEsc.front()) continue;
    auto named = std::find_if(std::begin(kTerminfoKeys), std::end(kTerminfoKeys),
                              [&](const Named& n) { return n.name == name; });
    if (named == std::end(kTerminfoKeys)) continue;
    // terminfo gives the cursor keys of application mode; we keep the terminal in normal
    // mode, so those strings mean other keys (PuTTY's Ctrl+arrows).
    if (sequence.size() == 3 && sequence[1] == 'O' && named->name.starts_with("kcu")) continue;
    merged_[sequence] = named->key;
    merged_longest_ = std::max(merged_longest_, sequence.size());
  }
}

std::optional<std::pair<Key, std::size_t>> KeyTable::LongestPrefix(std::string_view s) const {
  static const std::size_t built_in_longest = Longest(BuiltIn());
  std::size_t longest = std::max(built_in_longest, merged_longest_);
  for (std::size_t length = std::min(s.size(), longest); length >= 2; --length) {
    std::string_view prefix = s.substr(0, length);
    for (const Sequences* sequences : {&merged_, &BuiltIn()}) {
      auto it = sequences->find(prefix);
      if (it != sequences->end()) return std::pair{it->second, length};
    }
  }
  return std::nullopt;
}

bool KeyTable::Extends(std::string_view s) const {
  for (const Sequences* sequences : {&merged_, &BuiltIn()}) {
    // The sequences that start with s follow s directly in the map's order.
    auto it = sequences->upper_bound(s);
    if (it != sequences->end() && it->first.size() > s.size() && it->first.starts_with(s)) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> KeyTable::TerminfoNames() {
  std::vector<std::string> names;
  for (const Named& n : kTerminfoKeys) names.emplace_back(n.name);
  return names;
}

}  // namespace lablox
