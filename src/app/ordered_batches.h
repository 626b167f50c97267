#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/signal_free_thread.h"

namespace lablox {

// Batches worked on worker threads and taken back in the order they were given, so that
// what comes of them is said in order. A worker's batches come one after another, so a
// work may keep things of its own per thread (thread_local). The workers start as batches
// come, up to the number given, take none of the process's signals, and sleep while
// there is nothing to work; how many batches are out at once is the giver's to bound.
template <class Batch>
class OrderedBatches {
 public:
  using Work = std::function<void(Batch&)>;

  OrderedBatches(unsigned workers, Work work) : workers_(workers), work_(std::move(work)) {}
  ~OrderedBatches() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    to_work_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  OrderedBatches(const OrderedBatches&) = delete;
  OrderedBatches& operator=(const OrderedBatches&) = delete;

  void Give(Batch batch) {
    std::size_t out = 0;
    {
      const std::lock_guard lock(mutex_);
      slots_.push_back(Slot{std::move(batch), false, nullptr});
      out = slots_.size();
    }
    if (threads_.size() < workers_ && threads_.size() < out) {
      try {
        threads_.push_back(SignalFreeThread([this] { WorkOn(); }));
      } catch (const std::system_error&) {
        workers_ = static_cast<unsigned>(threads_.size());  // the system has no more to give
      }
    }
    if (threads_.empty()) {
      // No thread could be started: the batch is worked here.
      std::unique_lock lock(mutex_);
      WorkNext(lock);
      return;
    }
    to_work_.notify_one();
  }

  // The oldest batch given and not yet taken, once worked (there must be one); what the
  // work threw on it is thrown here.
  Batch Take() {
    std::unique_lock lock(mutex_);
    worked_.wait(lock, [&] { return slots_.front().done; });
    Slot slot = std::move(slots_.front());
    slots_.pop_front();
    --next_;
    lock.unlock();
    if (slot.error) std::rethrow_exception(slot.error);
    return std::move(slot.batch);
  }

  // Given and not yet taken.
  std::size_t Out() const {
    const std::lock_guard lock(mutex_);
    return slots_.size();
  }

 private:
  struct Slot {
    Batch batch;
    bool done = false;
    std::exception_ptr error;
  };

  void WorkOn() {
    std::unique_lock lock(mutex_);
    for (;;) {
      to_work_.wait(lock, [&] { return stop_ || next_ < slots_.size(); });
      if (stop_) return;
      WorkNext(lock);
    }
  }

  // Works the first batch no worker has taken, the lock let go meanwhile.
  void WorkNext(std::unique_lock<std::mutex>& lock) {
    // A deque keeps its elements in place as others are added or the front taken.
    Slot& slot = slots_[next_++];
    lock.unlock();
    try {
      work_(slot.batch);
    } catch (...) {
      slot.error = std::current_exception();
    }
    lock.lock();
    slot.done = true;
    worked_.notify_one();
  }

  unsigned workers_;
  const Work work_;
  mutable std::mutex mutex_;
  std::condition_variable to_work_;
  std::condition_variable worked_;
  std::deque<Slot> slots_;  // given and not yet taken, oldest first
  std::size_t next_ = 0;    // the first slot no worker has taken
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace lablox
