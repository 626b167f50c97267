#include "printout/background_port.h"

#include <cstring>

#include "platform/signal_free_thread.h"

namespace lablox {

namespace {

// The giver hands this many bytes over without a form feed; it waits for the thread
// beyond the second figure.
constexpr std::size_t kWakeAt = std::size_t{64} << 10;
constexpr std::size_t kMostWaiting = std::size_t{256} << 10;
// The labels it gathers before it wakes a sleeping thread: in a run they come a tenth of a
// millisecond apart, so the thread is a few milliseconds behind at most.
constexpr int kLabelsAWake = 16;

}  // namespace

BackgroundPort::BackgroundPort(PrinterPort& port)
    : port_(port), thread_(SignalFreeThread([this] { Run(); })) {}

BackgroundPort::~BackgroundPort() {
  HandOver();
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void BackgroundPort::Give(std::span<const std::uint8_t> bytes) {
  gathered_.insert(gathered_.end(), bytes.begin(), bytes.end());
  if (std::memchr(bytes.data(), 0x0C, bytes.size())) ++labels_gathered_;
  if (gathered_.size() >= kWakeAt ||
      (labels_gathered_ > 0 && (!asleep_.load() || labels_gathered_ >= kLabelsAWake))) {
    HandOver();
  }
}

void BackgroundPort::HandOver() {
  if (gathered_.empty()) return;
  std::unique_lock lock(mutex_);
  passed_on_.wait(lock, [&] { return waiting_.size() < kMostWaiting; });
  given_ += gathered_.size();
  if (waiting_.empty()) {
    waiting_.swap(gathered_);
  } else {
    waiting_.insert(waiting_.end(), gathered_.begin(), gathered_.end());
  }
  gathered_.clear();
  labels_gathered_ = 0;
  const bool wake = asleep_;
  lock.unlock();
  if (wake) wake_.notify_one();
}

void BackgroundPort::CatchUp() {
  HandOver();
  std::unique_lock lock(mutex_);
  const std::uint64_t target = given_;
  passed_on_.wait(lock, [&] { return passed_ >= target && !work_ && !working_; });
}

void BackgroundPort::Then(std::function<void()> work) {
  CatchUp();  // so nothing waits that should come before it
  {
    std::lock_guard lock(mutex_);
    work_ = std::move(work);
  }
  wake_.notify_one();
}

void BackgroundPort::Run() {
  std::vector<std::uint8_t> work;
  std::unique_lock lock(mutex_);
  for (;;) {
    asleep_ = true;
    wake_.wait(lock, [&] { return ending_ || work_ || !waiting_.empty(); });
    asleep_ = false;
    if (work_) {
      const std::function<void()> asked = std::move(work_);
      work_ = nullptr;
      working_ = true;
      lock.unlock();
      asked();
      lock.lock();
      working_ = false;
      passed_on_.notify_all();
      continue;
    }
    if (waiting_.empty()) return;  // ending, with nothing left
    work.swap(waiting_);
    lock.unlock();
    port_.Write(work);
    lock.lock();
    passed_ += work.size();
    work.clear();
    passed_on_.notify_all();
  }
}

}  // namespace lablox
