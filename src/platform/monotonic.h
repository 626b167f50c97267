#pragma once

#include <time.h>

namespace lablox {

// Seconds on the monotonic clock, for the devices' own timeouts.
inline double MonotonicSeconds() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace lablox
