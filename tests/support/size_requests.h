#pragma once

#include <cstddef>
#include <string_view>

namespace lablox::test {

// How many times the bytes ask the terminal for a size (CSI 8 ; rows ; cols t).
inline int SizeRequests(std::string_view bytes) {
  int count = 0;
  for (std::size_t at = bytes.find("\x1b[8;"); at != std::string_view::npos;
       at = bytes.find("\x1b[8;", at + 1)) {
    std::size_t i = at + 4;
    int semicolons = 0;
    while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) {
      semicolons += bytes[i] == ';';
      ++i;
    }
    if (i < bytes.size() && bytes[i] == 't' && semicolons == 1) ++count;
  }
  return count;
}

}  // namespace lablox::test
