// The workers that draw and pack pages: every task run once, all ended when the call
// returns, a task's exception passed on, and calls from several threads taking turns.
#include "printout/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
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

}  // namespace
}  // namespace lablox
