#pragma once

#include <functional>
#include <thread>

namespace lablox {

// A thread that takes none of the process's signals (the faults a thread causes itself
// aside): a signal sent to end the run reaches the thread that waits for it, whose wait
// it ends, never a worker that would let the wait go on.
std::thread SignalFreeThread(std::function<void()> body);

}  // namespace lablox
