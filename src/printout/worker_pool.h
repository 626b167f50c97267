#pragma once

#include <cstddef>
#include <functional>

namespace lablox {

// Runs task(0) to task(n - 1) on worker threads (one a core but the caller's, at most 11)
// and the calling one, and returns when all have ended; rethrows the first exception a task
// threw, the others run all the same. The workers are made at the first call, take no
// signals, and sleep between calls. Calls from several threads at once take turns.
void ForEachOnWorkers(std::size_t n, const std::function<void(std::size_t)>& task);

}  // namespace lablox
