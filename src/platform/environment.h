#pragma once

#include <string>
#include <utility>

namespace lablox {

// The end of the program, thrown from wherever it happens and caught by main; the
// destructors on the way out put the terminal back.
struct ProgramEnd {
  ProgramEnd(int end_status = 0, std::string end_message = {})
      : status(end_status), message(std::move(end_message)) {}
  int status;
  std::string message;  // for standard error once the terminal is back, if not empty
};

// The program environment: the command tail and the way back to the operating system.
class Environment {
 public:
  explicit Environment(std::string command_tail);

  // The text typed after the program name, leading blanks removed.
  const std::string& CommandTail() const { return tail_; }

  [[noreturn]] void End(int status) const { throw ProgramEnd{status}; }
  [[noreturn]] void End(int status, std::string message) const {
    throw ProgramEnd{status, std::move(message)};
  }

 private:
  std::string tail_;
};

}  // namespace lablox
