#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "platform/printer.h"

namespace lablox {

// Passes bytes on to a port on a thread of its own, so that whoever gives them does not
// wait for the port's work. The giver gathers the bytes by itself and hands them over
// after a form feed (the end of a label), when many have gathered, at the end of a run or
// when asked to catch up; it waits only for that, or when so many wait that memory would
// grow. The thread sleeps until bytes are handed over. Waking it costs the giver a system
// call (several microseconds), so while the thread is at work the giver hands each label
// over without waking it, and while it sleeps the giver wakes it for a few labels at once.
class BackgroundPort {
 public:
  explicit BackgroundPort(PrinterPort& port);
  // Passes on what still waits, then ends the thread.
  ~BackgroundPort();
  BackgroundPort(const BackgroundPort&) = delete;
  BackgroundPort& operator=(const BackgroundPort&) = delete;

  void Give(std::span<const std::uint8_t> bytes);
  // Hands over every byte given so far and has the thread take them up: the end of a run,
  // after which the giver may give nothing for a long while.
  void Flush() { HandOver(); }
  // Returns once every byte given so far has been passed on, and the work asked for done.
  void CatchUp();
  // Has the thread do the work after the bytes given so far and before those given next;
  // the giver goes on meanwhile.
  void Then(std::function<void()> work);

 private:
  void Run();
  void HandOver();

  std::vector<std::uint8_t> gathered_;  // the giver's alone
  int labels_gathered_ = 0;             // form feeds in it
  PrinterPort& port_;
  std::mutex mutex_;
  std::condition_variable wake_;       // the thread: bytes to take up, or the end
  std::condition_variable passed_on_;  // the giver: the thread has passed bytes on
  std::vector<std::uint8_t> waiting_;
  std::uint64_t given_ = 0;
  std::uint64_t passed_ = 0;
  std::function<void()> work_;        // asked for, not yet begun
  bool working_ = false;              // the thread is at it
  std::atomic<bool> asleep_ = false;  // waiting to be woken
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace lablox
