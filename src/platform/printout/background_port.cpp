#include "platform/printout/background_port.h"

#include <chrono>
#include <cstring>

namespace lablox {

namespace {

// The giver hands this many bytes over without a form feed; it waits for the thread
// beyond the second figure.
constexpr std::size_t kWakeAt = std::size_t{64} << 10;
constexpr std::size_t kMostWaiting = std::size_t{4} << 20;
// How often the thread looks for labels while they come, and for how many looks in a row
// with none it keeps looking.
constexpr auto kLookEvery = std::chrono::milliseconds(2);
constexpr int kLooksWithNone = 50;

}  // namespace

BackgroundPort::BackgroundPort(PrinterPort& port) : port_(port), thread_([this] { Run(); }) {}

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
  if (std::memchr(bytes.data(), 0x0C, bytes.size()) || gathered_.size() >= kWakeAt) HandOver();
}

void BackgroundPort::HandOver() {
  if (gathered_.empty()) return;
  std::unique_lock lock(mutex_);
  if (waiting_.size() >= kMostWaiting) {
    urgent_ = true;
    wake_.notify_one();
    passed_on_.wait(lock, [&] { return waiting_.size() < kMostWaiting; });
  }
  given_ += gathered_.size();
  if (waiting_.empty()) {
    waiting_.swap(gathered_);
  } else {
    waiting_.insert(waiting_.end(), gathered_.begin(), gathered_.end());
  }
  gathered_.clear();
  const bool wake = !urgent_ && asleep_;
  urgent_ = true;
  if (wake) {
    lock.unlock();
    wake_.notify_one();
  }
}

void BackgroundPort::CatchUp() {
  HandOver();
  std::unique_lock lock(mutex_);
  if (passed_ == given_) return;
  urgent_ = true;
  wake_.notify_one();  // at once, not at the next look
  const std::uint64_t target = given_;
  passed_on_.wait(lock, [&] { return passed_ >= target; });
}

void BackgroundPort::Run() {
  std::vector<std::uint8_t> work;
  std::unique_lock lock(mutex_);
  int looks_with_none = kLooksWithNone;
  const auto ready = [&] { return ending_ || (urgent_ && !waiting_.empty()); };
  for (;;) {
    if (looks_with_none < kLooksWithNone) {
      if (!wake_.wait_for(lock, kLookEvery, ready)) {
        ++looks_with_none;
        continue;
      }
    } else {
      asleep_ = true;
      wake_.wait(lock, ready);
    }
    asleep_ = false;
    looks_with_none = 0;
    if (waiting_.empty()) return;  // ending, with nothing left
    work.swap(waiting_);
    urgent_ = false;
    lock.unlock();
    port_.Write(work);
    lock.lock();
    passed_ += work.size();
    work.clear();
    passed_on_.notify_all();
  }
}

}  // namespace lablox
