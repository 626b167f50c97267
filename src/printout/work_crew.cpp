#include "printout/work_crew.h"

#include <algorithm>
#include <utility>

#include "platform/signal_free_thread.h"

namespace lablox {

WorkCrew::WorkCrew(unsigned threads) {
  for (unsigned i = 0; i < threads; ++i) threads_.push_back(SignalFreeThread([this] { Work(); }));
}

WorkCrew::~WorkCrew() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

unsigned WorkCrew::HelpersFor(unsigned most) {
  // Asked once: the answer is read from the system's files each time.
  static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return std::min(most, cores - 1);
}

bool WorkCrew::TakeOne() {
  const std::size_t i = next_.fetch_add(1);
  if (i >= jobs_) return false;
  std::exception_ptr failed;
  try {
    (*job_)(i);
  } catch (...) {
    failed = std::current_exception();
  }
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (failed && !failure_) failure_ = failed;
    finished_[i] = 1;
    wake = failed || i == awaited_;
  }
  // The calling thread is woken only for the job it waits for, or a failure.
  if (wake) done_.notify_all();
  return true;
}

void WorkCrew::Work() {
  unsigned long seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return ending_ || batch_ != seen; });
      if (ending_) return;
      seen = batch_;
    }
    while (TakeOne()) {
    }
    bool last = false;
    {
      std::lock_guard lock(mutex_);
      last = --busy_ == 0;
    }
    if (last) done_.notify_all();
  }
}

void WorkCrew::Run(std::size_t n, const std::function<void(std::size_t)>& job,
                   const std::function<void(std::size_t)>& then) {
  if (n == 0) return;
  {
    std::lock_guard lock(mutex_);
    job_ = &job;
    jobs_ = n;
    next_.store(0);
    finished_.assign(n, 0);
    failure_ = nullptr;
    busy_ = static_cast<unsigned>(threads_.size());
    ++batch_;
  }
  wake_.notify_all();
  std::exception_ptr then_failure;
  {
    try {
      for (std::size_t i = 0; i < n; ++i) {
        // Waiting for job i, this thread takes the next ones itself while any is left.
        for (;;) {
          {
            std::unique_lock lock(mutex_);
            if (failure_) break;
            if (finished_[i]) break;
            if (next_.load() >= n) {
              awaited_ = i;
              done_.wait(lock, [&] { return finished_[i] || failure_; });
              awaited_ = kNone;
              break;
            }
          }
          TakeOne();
        }
        {
          std::lock_guard lock(mutex_);
          if (failure_) break;
        }
        then(i);
      }
    } catch (...) {
      then_failure = std::current_exception();
    }
    // What is not taken yet is not run.
    next_.store(n);
  }
  while (TakeOne()) {
  }
  // Each crew thread leaves the batch once the jobs it took are done.
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return busy_ == 0; });
  job_ = nullptr;
  if (then_failure) std::rethrow_exception(then_failure);
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace lablox
