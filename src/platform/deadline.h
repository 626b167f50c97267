#pragma once

#include <limits>

namespace lablox {

// A deadline that never comes: a wait for input alone.
inline constexpr double kForever = std::numeric_limits<double>::infinity();

}  // namespace lablox
