#pragma once

#include <termios.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/terminal/colour.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/locale_charset.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/screen_charset.h"
#include "platform/terminal/tty_io.h"

namespace lablox {

class SignalWatch;

struct TerminalOptions {
  bool force_mono = false;                    // --mono: show and start as monochrome
  std::optional<ColourMode> colour_override;  // instead of what the terminal says
  int escape_delay_ms = kDefaultEscapeDelayMs;
  LocaleCharset locale;  // what the terminal's bytes mean, both ways
};

// A terminal that is already open, for tests: no signal handlers, no terminfo (the built-in
// key forms only), the size as given. The descriptors stay the caller's.
struct TerminalDevice {
  int in_fd = -1;
  int out_fd = -1;
  int rows = kRows;
  int cols = kCols;
  bool linux_console = false;
  AlternateCharset alternate = {};
};

// The machine's backend on the user's terminal: keys from it, frames to it, the monotonic
// clock. It takes the terminal over (raw mode, alternate screen) for its lifetime and puts
// everything back when destroyed, when the program is stopped, and when a signal ends it.
class TerminalBackend final : public Backend {
 public:
  // Uses /dev/tty. Throws std::runtime_error if standard input or output is not a terminal
  // or /dev/tty cannot be opened.
  explicit TerminalBackend(const TerminalOptions& options);
  TerminalBackend(const TerminalOptions& options, const TerminalDevice& device);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  double Now() override;
  // Throws ProgramEnd{128 + signal} once SIGINT, SIGTERM, SIGHUP or SIGQUIT came, and
  // ProgramEnd{128 + SIGHUP} when the terminal has gone, and ProgramEnd{0} for F10 while
  // the terminal is too small for the screen (the notice to enlarge it shows instead).
  void Poll(std::vector<Key>& keys) override;
  void WaitUntil(double deadline) override;
  void Present(const Screen& screen, bool paced) override;
  double NextFrameAt() override;
  bool StartsMonochrome() const override { return monochrome_; }
  // The keyboard LEDs of the Linux console, or the lock bits of the kitty protocol's key
  // events; unknown on any other terminal.
  LockKeys ReadLockKeys() override;

  // The terminal's size changed (the /dev/tty backend notices SIGWINCH by itself).
  void Resize(int rows, int cols);

  ColourMode colour_mode() const { return renderer_.mode(); }
  // Whether frames erase runs of blanks, as terminfo allows.
  TerminalEdits edits() const { return renderer_.edits(); }

 private:
  void Enter();
  void Leave();
  // Asks a terminal smaller than the screen to grow, and at the end for its old size back.
  void AskToGrow();
  void GiveBackSize();
  std::string LeaveBytes() const;
  void DrainReplies();
  double NextBlinkChange() const;
  bool SignalsPending() const;
  void HandleSignals();
  void ReadInput();
  void RaiseSignalKeys(std::vector<Key>& keys, std::size_t from);
  void EndOnF10WhileTooSmall(const std::vector<Key>& keys, std::size_t from);
  void Repaint();
  void Write(std::string_view bytes);
  double WriteDeadline();

  UniqueFd owned_;
  int in_fd_;
  int out_fd_;
  std::vector<std::pair<int, int>> saved_flags_;  // descriptor, file status flags before us
  std::optional<termios> saved_mode_;             // the terminal mode before us
  int rows_ = kRows;
  int cols_ = kCols;
  bool monochrome_;
  Renderer renderer_;
  KeyDecoder decoder_;
  std::unique_ptr<SignalWatch> signals_;
  const Screen* last_screen_ = nullptr;  // repainted after a resize or resume
  double last_frame_ = -1;
  double blink_half_ = 0;  // which half of the blink period the last frame showed
  bool entered_ = false;
  double end_asked_ = -1;     // when a signal asked the program to end, seen from a write
  bool cut_ = false;          // a write was given up part way, perhaps inside a sequence
  bool console_ = false;      // the Linux console: its own palette, blink and cursor
  std::string leave_;         // what puts the terminal back
  bool console_leds_ = true;  // until the terminal says it has none
  std::optional<WindowSize> size_before_;  // the size before we asked for a larger one
  std::optional<WindowSize> size_asked_;
};

}  // namespace lablox
