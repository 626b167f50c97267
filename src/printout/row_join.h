#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace lablox {

// Makes a glyph one row shorter without losing ink: two neighbouring rows print as one,
// with the dots of both. The pair chosen is the one that changes least (two equal rows
// of a stem change nothing), the upper one when several do as well. Rows are one byte a
// row of the matrix, top first.
//
// The pair (k, k + 1) with first <= k < last whose joining changes fewest dots.
template <std::size_t N>
constexpr int CheapestJoin(const std::array<std::uint8_t, N>& rows, int first, int last) {
  int best = first;
  int best_cost = 9;  // more dots than a row holds
  for (int k = first; k < last; ++k) {
    const auto cost = std::popcount(static_cast<unsigned>(rows[k] ^ rows[k + 1]));
    if (cost < best_cost) {
      best = k;
      best_cost = cost;
    }
  }
  return best;
}

// The rows with row k + 1 laid onto row k.
template <std::size_t N>
constexpr std::array<std::uint8_t, N - 1> JoinRows(const std::array<std::uint8_t, N>& rows, int k) {
  std::array<std::uint8_t, N - 1> out{};
  std::size_t to = 0;
  for (std::size_t from = 0; from < N; ++from) {
    if (static_cast<int>(from) == k + 1) {
      out[to - 1] |= rows[from];
    } else {
      out[to++] = rows[from];
    }
  }
  return out;
}

}  // namespace lablox
