#pragma once

#include <termios.h>

#include <string_view>

#include "platform/terminal/tty_mode.h"

namespace lablox {

// The signals a full-screen terminal program must answer, caught while an instance lives
// (one at a time: the handlers are the process's).
//
// SIGINT, SIGTERM, SIGHUP and SIGQUIT ask the program to end: the first is reported so the
// program can unwind and put the terminal back; a second one puts the terminal back from the
// handler and exits at once. Crash signals put the terminal back and then take their default
// action. SIGTSTP, SIGCONT and SIGWINCH are reported. SIGPIPE is ignored. Every report also
// wakes whoever sleeps in poll(2) on WakeFd().
class SignalWatch {
 public:
  // tty_fd, saved and the bytes leave are what the handlers use to put the terminal back
  // (leave must outlive the watch).
  SignalWatch(int tty_fd, const termios& saved, std::string_view leave = kLeaveScreen);
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  int WakeFd() const;

  struct Events {
    int end = 0;  // the signal that asks to end, 0 if none
    bool stop = false;
    bool resume = false;
    bool resize = false;
  };
  // What happened since the last call; the end request stays until the program is gone.
  Events Take();
  bool Pending() const;
  // The signal that asked the program to end, 0 if none has.
  int EndSignal() const;

  // Stops the process as SIGTSTP would have, returning once it is continued. The caller
  // puts the terminal back first and takes it again after.
  void StopProcess();
};

}  // namespace lablox
