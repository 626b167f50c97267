#include "platform/devices/interrupt_watch.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <ctime>

#include "platform/monotonic.h"

namespace lablox {

namespace {

static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> g_interrupted = 0;
struct sigaction g_before {};

void OnInterrupt(int) {
  g_interrupted = 1;
}

}  // namespace

InterruptWatch::InterruptWatch() {
  g_interrupted = 0;
  if (::sigaction(SIGINT, nullptr, &g_before) != 0 || g_before.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  ::sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a sleep ends when it comes
  installed_ = ::sigaction(SIGINT, &action, nullptr) == 0;
}

InterruptWatch::~InterruptWatch() {
  if (installed_) ::sigaction(SIGINT, &g_before, nullptr);
}

bool InterruptWatch::Interrupted() const {
  return g_interrupted != 0;
}

bool InterruptWatch::Sleep(double seconds) const {
  // In short steps: the signal may go to another thread, which cuts no sleep of this one.
  constexpr double kStep = 0.05;
  const double end = MonotonicSeconds() + seconds;
  while (!Interrupted()) {
    const double left = end - MonotonicSeconds();
    if (left <= 0) return true;
    const double step = std::fmin(left, kStep);
    timespec pause{};
    pause.tv_sec = static_cast<time_t>(step);
    pause.tv_nsec = static_cast<long>((step - static_cast<double>(pause.tv_sec)) * 1e9);
    ::nanosleep(&pause, nullptr);  // EINTR: Ctrl+C, seen at the top
  }
  return false;
}

}  // namespace lablox
