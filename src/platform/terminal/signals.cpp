#include "platform/terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <stdexcept>

#include "platform/terminal/tty_mode.h"

namespace lablox {

namespace {

// The handlers only touch these: flags, and what putting the terminal back needs.
// Lock-free atomics are safe to touch from a handler, and exchange() loses no signal that
// comes while the flags are being taken.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> g_end = 0;
std::atomic<int> g_stop = 0;
std::atomic<int> g_resume = 0;
std::atomic<int> g_resize = 0;
int g_wake_read = -1;
int g_wake_write = -1;
int g_tty = -1;
termios g_saved{};
std::string_view g_leave = kLeaveScreen;
bool g_installed = false;

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kReportSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr int kAllSignals[] = {SIGINT, SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV,  SIGBUS, SIGFPE,
                               SIGILL, SIGABRT, SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE};
struct sigaction g_previous[std::size(kAllSignals)];

// Async-signal-safe: write(2) and tcsetattr(3) only.
void RestoreTerminal() {
  if (g_tty < 0) return;
  std::size_t left = g_leave.size();
  const char* at = g_leave.data();
  while (left > 0) {
    ssize_t written = write(g_tty, at, left);
    if (written <= 0) break;
    at += written;
    left -= static_cast<std::size_t>(written);
  }
  tcsetattr(g_tty, TCSANOW, &g_saved);
}

void Wake() {
  int saved_errno = errno;
  char byte = 0;
  [[maybe_unused]] ssize_t ignored = write(g_wake_write, &byte, 1);
  errno = saved_errno;
}

void OnEnd(int signo) {
  if (g_end.exchange(signo) != 0) {
    RestoreTerminal();
    _exit(128 + signo);
  }
  Wake();
}

void OnCrash(int signo) {
  RestoreTerminal();
  // The handler was reset to the default on entry; this delivers it once we return.
  raise(signo);
}

void OnReport(int signo) {
  if (signo == SIGTSTP) g_stop = 1;
  if (signo == SIGCONT) g_resume = 1;
  if (signo == SIGWINCH) g_resize = 1;
  Wake();
}

void Install(int signo, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signo, &action, nullptr);
}

}  // namespace

SignalWatch::SignalWatch(int tty_fd, const termios& saved, std::string_view leave) {
  if (g_installed) throw std::logic_error("only one terminal can watch the signals");
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
  g_wake_read = fds[0];
  g_wake_write = fds[1];
  g_tty = tty_fd;
  g_saved = saved;
  g_leave = leave;
  g_end = 0;
  g_stop = 0;
  g_resume = 0;
  g_resize = 0;
  g_installed = true;

  for (std::size_t i = 0; i < std::size(kAllSignals); ++i) {
    sigaction(kAllSignals[i], nullptr, &g_previous[i]);
  }
  for (int signo : kEndSignals) Install(signo, OnEnd, SA_RESTART);
  for (int signo : kCrashSignals) Install(signo, OnCrash, SA_RESETHAND);
  for (int signo : kReportSignals) Install(signo, OnReport, SA_RESTART);
  Install(SIGPIPE, SIG_IGN, 0);
}

SignalWatch::~SignalWatch() {
  for (std::size_t i = 0; i < std::size(kAllSignals); ++i) {
    sigaction(kAllSignals[i], &g_previous[i], nullptr);
  }
  g_tty = -1;
  close(g_wake_read);
  close(g_wake_write);
  g_wake_read = g_wake_write = -1;
  g_installed = false;
}

int SignalWatch::WakeFd() const {
  return g_wake_read;
}

SignalWatch::Events SignalWatch::Take() {
  char drain[64];
  while (read(g_wake_read, drain, sizeof drain) > 0) {
  }
  Events events;
  events.end = g_end;
  events.stop = g_stop.exchange(0) != 0;
  events.resume = g_resume.exchange(0) != 0;
  events.resize = g_resize.exchange(0) != 0;
  return events;
}

bool SignalWatch::Pending() const {
  return g_end != 0 || g_stop != 0 || g_resume != 0 || g_resize != 0;
}

int SignalWatch::EndSignal() const {
  return g_end;
}

void SignalWatch::StopProcess() {
  // With the default action, SIGTSTP stops us (unless the process group is orphaned, where
  // the system discards it and we go on at once).
  Install(SIGTSTP, SIG_DFL, 0);
  raise(SIGTSTP);
  Install(SIGTSTP, OnReport, SA_RESTART);
  // The SIGCONT that woke us is this stop's own end, not a resume to answer.
  g_resume = 0;
}

}  // namespace lablox
