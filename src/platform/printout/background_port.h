#pragma once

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
// after a form feed (the end of a label), when many have gathered, or when asked to catch
// up; it waits only for that, or when so many wait that memory would grow. The thread
// sleeps until bytes are handed over; the giver wakes it only when it sleeps, so a thread
// still at work on the last label costs the giver no system call.
class BackgroundPort {
 public:
  explicit BackgroundPort(PrinterPort& port);
  // Passes on what still waits, then ends the thread.
  ~BackgroundPort();
  BackgroundPort(const BackgroundPort&) = delete;
  BackgroundPort& operator=(const BackgroundPort&) = delete;

  void Give(std::span<const std::uint8_t> bytes);
  // Returns once every byte given so far has been passed on, and the work asked for done.
  void CatchUp();
  // Has the thread do the work after the bytes given so far and before those given next;
  // the giver goes on meanwhile.
  void Then(std::function<void()> work);

 private:
  void Run();
  void HandOver();

  std::vector<std::uint8_t> gathered_;  // the giver's alone
  PrinterPort& port_;
  std::mutex mutex_;
  std::condition_variable wake_;       // the thread: bytes to take up, or the end
  std::condition_variable passed_on_;  // the giver: the thread has passed bytes on
  std::vector<std::uint8_t> waiting_;
  std::uint64_t given_ = 0;
  std::uint64_t passed_ = 0;
  std::function<void()> work_;  // asked for, not yet begun
  bool working_ = false;        // the thread is at it
  bool asleep_ = false;         // waiting to be woken
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace lablox
