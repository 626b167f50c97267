#pragma once

#include <cstdint>
#include <random>

namespace lablox {

// Uniform fractions in [0, 1). Seeded from the system on the terminal, fixed in tests.
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  double Fraction() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace lablox
