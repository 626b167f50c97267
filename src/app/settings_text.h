#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lablox {

// One `key = value` line of a settings file, its number counted from 1.
struct SettingLine {
  int number = 0;
  std::string key;
  std::string value;
};

// The settings lines of a text, up to the first line that is not one (bad_line, with what
// is wrong with it in error; 0 when every line is good). Blank lines and lines whose first
// non-blank character is # are left out, and so is the rest of a line from a # after a
// blank; blanks around the key and the value do not count.
struct SettingLines {
  std::vector<SettingLine> lines;
  int bad_line = 0;
  std::string error;
};

SettingLines ReadSettingLines(std::string_view text);

}  // namespace lablox
