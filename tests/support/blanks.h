#pragma once

#include <cstddef>
#include <string>

namespace lablox::test {

// n spaces, as a blank stretch of a screen row reads.
inline std::string Blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

}  // namespace lablox::test
