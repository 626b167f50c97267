#include "platform/signal_free_thread.h"

#include <pthread.h>
#include <signal.h>

#include <utility>

namespace lablox {

std::thread SignalFreeThread(std::function<void()> body) {
  sigset_t blocked;
  sigfillset(&blocked);
  // A fault is the faulting thread's own: blocking it would end the process unreported.
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) {
    sigdelset(&blocked, fault);
  }
  sigset_t before;
  // A new thread starts with its maker's mask.
  ::pthread_sigmask(SIG_BLOCK, &blocked, &before);
  std::thread thread;
  try {
    thread = std::thread(std::move(body));
  } catch (...) {
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    throw;
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return thread;
}

}  // namespace lablox
