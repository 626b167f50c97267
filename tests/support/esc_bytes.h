#pragma once

#include <string>

namespace lablox::test {

// A printer command: ESC and what follows it.
inline std::string Esc(const char* rest) {
  return "\x1B" + std::string(rest);
}

}  // namespace lablox::test
