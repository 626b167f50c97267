#pragma once

#include <string>

namespace lablox {

// The end of the program, thrown from wherever it happens and caught by main; the
// destructors on the way out put the terminal back.
struct ProgramEnd {
  int status = 0;
};

// The program environment: the command tail and the way back to the operating system.
class Environment {
 public:
  explicit Environment(std::string command_tail);

  // The text typed after the program name, leading blanks removed.
  const std::string& CommandTail() const { return tail_; }

  [[noreturn]] void End(int status) const { throw ProgramEnd{status}; }

 private:
  std::string tail_;
};

}  // namespace lablox
