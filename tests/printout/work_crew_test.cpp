// The crew that sets labels: every job run once, each job's follow-up on the calling thread
// in order and only once its job is done, and a failure rethrown with nothing left running.
#include "printout/work_crew.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace lablox {
namespace {

constexpr std::size_t kJobs = 300;

// Some work of a length that differs from job to job, so that they end out of their order.
unsigned Work(std::size_t i) {
  unsigned v = 1;
  for (std::size_t k = 0; k < (i * 7919) % 5000; ++k) v = v * 31 + static_cast<unsigned>(k);
  return v;
}

TEST(WorkCrew, EachJobRunsOnceAndItsThenFollowsItInOrder) {
  for (unsigned threads : {0u, 1u, 3u}) {
    SCOPED_TRACE(threads);
    WorkCrew crew(threads);
    // Batches one after another on the same crew.
    for (int batch = 0; batch < 3; ++batch) {
      const auto runs = std::make_unique<std::atomic<int>[]>(kJobs);
      const auto done = std::make_unique<std::atomic<bool>[]>(kJobs);
      std::vector<unsigned> results(kJobs, 0);
      std::vector<std::size_t> order;
      std::size_t early = 0, elsewhere = 0;
      const std::thread::id caller = std::this_thread::get_id();
      crew.Run(
          kJobs,
          [&](std::size_t i) {
            results[i] = Work(i);
            runs[i].fetch_add(1);
            done[i].store(true);
          },
          [&](std::size_t i) {
            if (!done[i].load()) ++early;
            if (std::this_thread::get_id() != caller) ++elsewhere;
            order.push_back(i);
          });
      EXPECT_EQ(early, 0u);
      EXPECT_EQ(elsewhere, 0u);
      ASSERT_EQ(order.size(), kJobs);
      for (std::size_t i = 0; i < kJobs; ++i) {
        EXPECT_EQ(order[i], i);
        EXPECT_EQ(runs[i].load(), 1) << i;
        EXPECT_EQ(results[i], Work(i)) << i;
      }
    }
  }
}

TEST(WorkCrew, AFailureIsRethrownWithNothingLeftRunning) {
  struct Case {
    const char* name;
    bool in_job;  // or in its then
  };
  for (const Case c : {Case{"a job throws", true}, Case{"a then throws", false}}) {
    SCOPED_TRACE(c.name);
    WorkCrew crew(3);
    constexpr std::size_t kFailing = 40;
    std::atomic<int> running{0};
    std::vector<std::size_t> thens;
    const auto job = [&](std::size_t i) {
      running.fetch_add(1);
      const unsigned v = Work(i);
      running.fetch_sub(1);
      if (c.in_job && i == kFailing) throw std::runtime_error("job " + std::to_string(v));
    };
    const auto then = [&](std::size_t i) {
      if (!c.in_job && i == kFailing) throw std::runtime_error("then");
      thens.push_back(i);
    };
    EXPECT_THROW(crew.Run(kJobs, job, then), std::runtime_error);
    EXPECT_EQ(running.load(), 0);  // no job goes on after the failure is given
    // In order, none for the failed job or after it: all before it when a then failed.
    if (c.in_job) {
      ASSERT_LE(thens.size(), kFailing);
    } else {
      ASSERT_EQ(thens.size(), kFailing);
    }
    for (std::size_t i = 0; i < thens.size(); ++i) EXPECT_EQ(thens[i], i);
    // The crew takes the next batch whole.
    std::vector<std::size_t> next;
    crew.Run(
        kJobs, [](std::size_t) {}, [&](std::size_t i) { next.push_back(i); });
    EXPECT_EQ(next.size(), kJobs);
  }
}

}  // namespace
}  // namespace lablox
