// The workers that draw and pack pages: every task run once, all ended when the call
// returns, a task's exception passed on, calls from several threads taking turns, and no
// signal taken by a worker.
#include "printout/worker_pool.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace lablox {
namespace {

TEST(WorkerPool, RunsEveryTaskOnceAndReturnsWhenAllHaveEnded) {
  for (const std::size_t n : {1u, 2u, 7u, 64u, 1000u}) {
    std::vector<std::atomic<int>> runs(n);
    std::atomic<std::size_t> ended{0};
    for (int call = 0; call < 20; ++call) {
      ForEachOnWorkers(n, [&](std::size_t i) {
        runs[i].fetch_add(1);
        ended.fetch_add(1);
      });
      ASSERT_EQ(ended.load(), n * static_cast<std::size_t>(call + 1)) << n << " tasks";
    }
    for (std::size_t i = 0; i < n; ++i)
      EXPECT_EQ(runs[i].load(), 20) << "task " << i << " of " << n;
  }
  ForEachOnWorkers(0, [](std::size_t) { FAIL() << "no task to run"; });
}

TEST(WorkerPool, PassesOnATasksExceptionAndStaysUsable) {
  std::atomic<int> ran{0};
  EXPECT_THROW(ForEachOnWorkers(50,
                                [&](std::size_t i) {
                                  ran.fetch_add(1);
                                  if (i == 17) throw std::runtime_error("task 17");
                                }),
               std::runtime_error);
  EXPECT_EQ(ran.load(), 50);  // the others run all the same
  ran = 0;
  ForEachOnWorkers(50, [&](std::size_t) { ran.fetch_add(1); });
  EXPECT_EQ(ran.load(), 50);
}

TEST(WorkerPool, CallsFromSeveralThreadsTakeTurns) {
  constexpr std::size_t kTasks = 200;
  std::vector<std::thread> callers;
  std::vector<std::vector<int>> seen(4, std::vector<int>(kTasks, 0));
  for (std::size_t c = 0; c < seen.size(); ++c) {
    callers.emplace_back([&, c] {
      for (int call = 0; call < 50; ++call) {
        // Each task writes only its own slot: a task run twice, or one of another call,
        // shows as a count other than one a call.
        ForEachOnWorkers(kTasks, [&](std::size_t i) { ++seen[c][i]; });
      }
    });
  }
  for (std::thread& t : callers) t.join();
  for (std::size_t c = 0; c < seen.size(); ++c) {
    for (std::size_t i = 0; i < kTasks; ++i) EXPECT_EQ(seen[c][i], 50) << c << " " << i;
  }
}

// A signal sent to end the run must reach the thread that waits for it, not a worker.
TEST(WorkerPool, WorkersTakeNoSignals) {
  const std::thread::id caller = std::this_thread::get_id();
  std::mutex mutex;
  int off_caller = 0, taking_signals = 0;
  ForEachOnWorkers(64, [&](std::size_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // room for the workers
    if (std::this_thread::get_id() == caller) return;
    sigset_t mask;
    ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    const std::lock_guard lock(mutex);
    ++off_caller;
    if (!sigismember(&mask, SIGINT) || !sigismember(&mask, SIGTERM)) ++taking_signals;
  });
  if (off_caller == 0) GTEST_SKIP() << "no worker thread on this machine";
  EXPECT_EQ(taking_signals, 0) << "of " << off_caller << " tasks on the workers";
}

}  // namespace
}  // namespace lablox
