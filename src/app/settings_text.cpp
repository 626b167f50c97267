#include "app/settings_text.h"

#include <algorithm>

namespace lablox {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool KeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// What is wrong with a line, or empty.
std::string Problem(std::string_view line, std::string_view key) {
  // Tabs aside, a control character has no business in a setting (a NUL cuts a path short).
  if (std::any_of(line.begin(), line.end(), [](char c) {
        return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F;
      })) {
    return "a control character in the line";
  }
  if (line.find('=') == std::string_view::npos) return "not a 'key = value' line";
  if (key.empty()) return "no key before the '='";
  if (!std::all_of(key.begin(), key.end(), KeyCharacter)) {
    return "unknown setting '" + std::string(key) + "'";
  }
  return {};
}

}  // namespace

SettingLines ReadSettingLines(std::string_view text) {
  SettingLines read;
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view content = Trimmed(line);
    if (content.empty() || content.front() == '#') continue;
    const std::size_t eq = content.find('=');
    const std::string_view key = Trimmed(content.substr(0, eq));
    if (std::string problem = Problem(content, key); !problem.empty()) {
      read.bad_line = number;
      read.error = std::move(problem);
      return read;
    }
    // A # after a blank starts a comment; one inside a word (a#b.prn) is part of it.
    std::string_view value = content.substr(eq + 1);
    for (std::size_t hash = value.find('#'); hash != std::string_view::npos;
         hash = value.find('#', hash + 1)) {
      if (hash == 0 || value[hash - 1] == ' ' || value[hash - 1] == '\t') {
        value = value.substr(0, hash);
        break;
      }
    }
    read.lines.push_back({number, std::string(key), std::string(Trimmed(value))});
  }
  return read;
}

}  // namespace lablox
