#pragma once

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lablox::test {

// A program running in a pseudo-terminal, its screen read back through libvterm as a
// user's terminal would show it.
class PtySession {
 public:
  struct Setup {
    std::string program;
    std::vector<std::string> args;
    std::string folder;  // working directory
    std::vector<std::string> env = {"TERM=xterm-256color", "COLORTERM=truecolor"};
    int rows = 25;
    int cols = 80;
    // The terminal's character set. A UTF-8 terminal's program gets LANG=C.UTF-8 unless env
    // names a locale itself.
    bool utf8 = true;
  };

  explicit PtySession(const Setup& setup);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void Send(std::string_view bytes);

  // The user resizes the window: the terminal and the program (SIGWINCH) both learn of it.
  void Resize(int rows, int cols);

  // Reads output until the predicate holds on the screen or the time is up (a failure
  // guard only). Sleeps in poll(2) meanwhile.
  template <class Pred>
  bool WaitFor(Pred pred, double seconds = 10) {
    return WaitForImpl([&] { return pred(*this); }, seconds);
  }
  bool WaitForText(int row, int col, std::string_view utf8, double seconds = 10);

  // Reads what arrives during the given time.
  void Drain(double seconds);

  // The text of a row as UTF-8, and one cell's colours (RGB) and blink (1-based).
  std::string Row(int row) const;
  std::string Text(int row, int col, int len) const;
  struct CellLook {
    std::uint32_t ch;
    std::uint8_t fg[3];
    std::uint8_t bg[3];
    bool blink;
  };
  CellLook Look(int row, int col) const;

  // Waits for the program to end; its exit status, or nothing if it is still running.
  std::optional<int> Wait(double seconds = 10);
  // The same, reading nothing meanwhile: a terminal that has stopped reading.
  std::optional<int> WaitUnread(double seconds = 10);
  pid_t pid() const { return pid_; }
  // The terminal's mode as the program left it (the master side reads the slave's).
  bool ReadMode(termios& mode) const { return ::tcgetattr(master_, &mode) == 0; }
  const std::string& Output() const { return output_; }
  // Called after every piece of output the terminal has taken in.
  void OnRead(std::function<void(const PtySession&, std::size_t bytes)> on_read) {
    on_read_ = std::move(on_read);
  }

 private:
  bool WaitForImpl(const std::function<bool()>& pred, double seconds);
  bool ReadSome(int timeout_ms);

  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<int> status_;
  bool hung_up_ = false;  // the program has closed its terminal
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string output_;
  std::function<void(const PtySession&, std::size_t)> on_read_;
};

}  // namespace lablox::test
