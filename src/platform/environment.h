#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lablox {

// The end of the program, thrown from wherever it happens and caught by main; the
// destructors on the way out put the terminal back.
struct ProgramEnd {
  ProgramEnd(int end_status = 0, std::string end_message = {},
             std::vector<std::string> end_given_back = {})
      : status(end_status),
        message(std::move(end_message)),
        given_back(std::move(end_given_back)) {}
  int status;
  // For standard error once the terminal is back, if not empty: one line per line of it.
  std::string message;
  // Text of the user's to give back after the message as it is, one line each, so that
  // nothing typed is lost (code page 437).
  std::vector<std::string> given_back;
};

// The program environment: the command tail and the way back to the operating system.
class Environment {
 public:
  explicit Environment(std::string command_tail, bool closing_credits = true);

  // The text typed after the program name, leading blanks removed.
  const std::string& CommandTail() const { return tail_; }
  // Whether quitting shows the closing credits; the user may have asked to leave at once.
  bool ClosingCredits() const { return closing_credits_; }

  [[noreturn]] void End(int status) const { throw ProgramEnd{status}; }
  [[noreturn]] void End(int status, std::string message,
                        std::vector<std::string> given_back = {}) const {
    throw ProgramEnd{status, std::move(message), std::move(given_back)};
  }

 private:
  std::string tail_;
  bool closing_credits_;
};

}  // namespace lablox
