#pragma once

#include <sys/types.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace lablox {

// The CPU time a process has had, in seconds, from the scheduler's own count in
// nanoseconds (/proc/PID/schedstat): clock ticks would be too coarse, since one tick in
// five seconds is already 0.2 %.
inline double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  unsigned long long on_cpu_ns = 0;
  if (!(in >> on_cpu_ns)) throw std::runtime_error("cannot read /proc/PID/schedstat");
  return static_cast<double>(on_cpu_ns) * 1e-9;
}

}  // namespace lablox
