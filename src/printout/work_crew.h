#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lablox {

// Threads that share out the jobs of a batch with the thread that gives it, and wait
// (asleep) for the next batch. Each thread keeps what it made its own for the jobs before
// (a thread's painter and fonts, say) from batch to batch.
class WorkCrew {
 public:
  explicit WorkCrew(unsigned threads);
  ~WorkCrew();
  WorkCrew(const WorkCrew&) = delete;
  WorkCrew& operator=(const WorkCrew&) = delete;

  // Runs job(0) to job(n - 1), each once, on the crew and the calling thread, and then(i)
  // on the calling thread for i from 0 to n - 1 in order, each as soon as job(i) is done,
  // while the crew goes on with the later jobs; returns when all are done. A job or a then
  // that throws ends the thens and the jobs not yet begun; those begun are waited for, and
  // the exception rethrown.
  void Run(std::size_t n, const std::function<void(std::size_t)>& job,
           const std::function<void(std::size_t)>& then);

  // The threads a crew for the machine has: one fewer than its cores, at most `most`.
  static unsigned HelpersFor(unsigned most);

 private:
  void Work();
  // Runs the next job not taken, if any; false when none is left.
  bool TakeOne();
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(std::size_t)>* job_ = nullptr;
  std::size_t jobs_ = 0;
  std::atomic<std::size_t> next_{0};
  std::vector<char> finished_;  // by job, under the mutex
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t awaited_ = kNone;  // the job the calling thread waits for
  unsigned busy_ = 0;            // crew threads still in the batch
  unsigned long batch_ = 0;
  bool ending_ = false;
  std::exception_ptr failure_;
  std::vector<std::thread> threads_;
};

}  // namespace lablox
