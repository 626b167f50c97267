#include "printout/worker_pool.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/signal_free_thread.h"

namespace lablox {

namespace {

// Sleeps while the word holds `value`; returns at once if it does not, at a wake, or
// now and then for no reason (a futex): the caller looks at the word again.
void SleepWhile(std::atomic<std::uint32_t>& word, std::uint32_t value) {
  syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT_PRIVATE, value, nullptr,
          nullptr, 0);
}

void WakeSleepers(std::atomic<std::uint32_t>& word, int threads) {
  syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE_PRIVATE, threads, nullptr,
          nullptr, 0);
}

// The workers sleep until a batch is given, then take its tasks one by one by number with
// the caller. A task is taken by claiming its number together with the batch's, so that a
// worker that wakes late, its batch over, takes nothing of the next by mistake; and the
// caller returns once every task has ended, without waiting for the workers to go back to
// sleep.
class WorkerPool {
 public:
  WorkerPool() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned workers = std::min(cores - 1, kMostWorkers);
    // The workers take no signals: one sent to end the run reaches the thread that waits.
    for (unsigned i = 0; i < workers; ++i) threads_.push_back(SignalFreeThread([this] { Work(); }));
  }
  ~WorkerPool() {
    stopping_.store(true);
    batch_.fetch_add(1);
    WakeSleepers(batch_, static_cast<int>(threads_.size()));
    for (std::thread& t : threads_) t.join();
  }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Run(std::size_t n, const std::function<void(std::size_t)>& task) {
    std::lock_guard turn(turn_);
    // The batch's number first, with no task to take yet: a worker still on the last one
    // then takes nothing while the task and count change.
    const std::uint32_t batch = batch_.load() + 1;
    claim_.store(std::uint64_t{batch} << 32 | kClosed);
    error_ = nullptr;
    task_.store(&task);
    count_.store(n);
    ended_.store(0);
    claim_.store(std::uint64_t{batch} << 32);
    batch_.store(batch);
    if (!threads_.empty()) {
      WakeSleepers(batch_, static_cast<int>(std::min(n - 1, threads_.size())));
    }
    Take(batch);
    for (std::uint32_t ended = ended_.load(); ended != n; ended = ended_.load()) {
      SleepWhile(ended_, ended);
    }
    if (error_) std::rethrow_exception(error_);
  }

 private:
  static constexpr unsigned kMostWorkers = 11;
  static constexpr std::uint64_t kClosed = 0xFFFFFFFF;  // a task number past any count

  // Runs the batch's tasks until none is left to take.
  void Take(std::uint32_t batch) {
    for (;;) {
      std::uint64_t claim = claim_.load();
      if (claim >> 32 != batch) return;  // that batch is over
      const auto* task = task_.load();
      const std::size_t n = count_.load();
      const auto i = static_cast<std::size_t>(claim & 0xFFFFFFFF);
      if (i >= n) return;
      if (!claim_.compare_exchange_weak(claim, claim + 1)) continue;
      try {
        (*task)(i);
      } catch (...) {
        std::lock_guard lock(error_mutex_);
        if (!error_) error_ = std::current_exception();
      }
      if (ended_.fetch_add(1) + 1 == n) WakeSleepers(ended_, 1);
    }
  }

  void Work() {
    std::uint32_t seen = 0;
    for (;;) {
      std::uint32_t batch = batch_.load();
      while (batch == seen) {
        SleepWhile(batch_, seen);
        batch = batch_.load();
      }
      if (stopping_.load()) return;
      seen = batch;
      Take(batch);
    }
  }

  std::vector<std::thread> threads_;
  std::mutex turn_;  // one batch at a time
  std::atomic<std::uint32_t> batch_{0};
  std::atomic<std::uint64_t> claim_{0};  // the batch, and the number of its next task
  std::atomic<const std::function<void(std::size_t)>*> task_{nullptr};
  std::atomic<std::size_t> count_{0};
  std::atomic<std::uint32_t> ended_{0};
  std::mutex error_mutex_;
  std::exception_ptr error_;
  std::atomic<bool> stopping_{false};
};

}  // namespace

void ForEachOnWorkers(std::size_t n, const std::function<void(std::size_t)>& task) {
  if (n == 0) return;
  if (n == 1) {
    task(0);
    return;
  }
  static WorkerPool pool;
  constexpr std::size_t kMostTasks = std::size_t{1} << 31;  // numbered in 32 bits
  for (std::size_t from = 0; from < n; from += kMostTasks) {
    if (from == 0 && n <= kMostTasks) {
      pool.Run(n, task);
    } else {
      pool.Run(std::min(kMostTasks, n - from), [&](std::size_t i) { task(from + i); });
    }
  }
}

}  // namespace lablox
