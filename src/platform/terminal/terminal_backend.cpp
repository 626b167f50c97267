#include "platform/terminal/terminal_backend.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "platform/environment.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminfo.h"
#include "platform/terminal/tty_mode.h"

namespace lablox {

namespace {

constexpr double kFrameInterval = 1.0 / 60;
// How long to wait at the end for the reply that comes after every other.
constexpr double kDrainTimeout = 0.3;
constexpr double kDrainGrace = 0.01;
// How long a terminal that has stopped reading may take the last bytes once the program is
// to end.
constexpr double kEndWriteGrace = 0.5;
// Input is read in pieces of this size, at most so many a turn.
constexpr std::size_t kReadPiece = 4096;
constexpr int kReadPieces = 16;
// Cancels an escape sequence that a given-up write left open.
constexpr std::string_view kCancelSequence = "\x18";
// Half of the text blink period of the VGA: 16 of its 70 frames a second.
constexpr double kBlinkHalf = 16.0 / 70;

UniqueFd OpenTerminal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(std::string("cannot open /dev/tty: ") + strerror(errno));
  return UniqueFd(fd);
}

[[noreturn]] void HungUp() {
  throw ProgramEnd{128 + SIGHUP};
}

// The xterm window operation that asks the terminal for a size in characters.
std::string SizeRequest(int rows, int cols) {
  return "\x1b[8;" + std::to_string(rows) + ';' + std::to_string(cols) + 't';
}

}  // namespace

TerminalBackend::TerminalBackend(const TerminalOptions& options)
    : owned_(OpenTerminal()),
      in_fd_(owned_.get()),
      out_fd_(owned_.get()),
      monochrome_(options.force_mono),
      renderer_(ColourMode::k16),
      decoder_(options.escape_delay_ms) {
  TerminalCapabilities caps = ReadCapabilities(in_fd_);
  decoder_.MergeTerminfo(caps.keys);
  ColourMode mode = options.force_mono ? ColourMode::kMono : DetectColourMode(caps.colour);
  if (options.colour_override) mode = *options.colour_override;
  console_ = IsLinuxConsole(in_fd_);
  renderer_ = Renderer(mode, console_, caps.edits, ScreenCharset(options.locale, caps.alternate));
  decoder_.ReadBytesAs(options.locale);
  monochrome_ = options.force_mono || mode == ColourMode::kMono;
  if (auto size = ReadWindowSize(in_fd_)) {
    rows_ = size->rows;
    cols_ = size->cols;
  }

  termios mode_before{};
  if (tcgetattr(in_fd_, &mode_before) != 0) {
    throw std::runtime_error(std::string("cannot read the terminal mode: ") + strerror(errno));
  }
  saved_mode_ = mode_before;
  // Our own open file description: making it non-blocking leaves the shell's alone.
  fcntl(in_fd_, F_SETFL, fcntl(in_fd_, F_GETFL) | O_NONBLOCK);
  leave_ = LeaveBytes();
  signals_ = std::make_unique<SignalWatch>(in_fd_, mode_before, leave_);
  Enter();
  AskToGrow();
}

TerminalBackend::TerminalBackend(const TerminalOptions& options, const TerminalDevice& device)
    : in_fd_(device.in_fd),
      out_fd_(device.out_fd),
      rows_(device.rows),
      cols_(device.cols),
      monochrome_(options.force_mono),
      renderer_(options.colour_override.value_or(options.force_mono ? ColourMode::kMono
                                                                    : ColourMode::k16)),
      decoder_(options.escape_delay_ms) {
  monochrome_ = options.force_mono || renderer_.mode() == ColourMode::kMono;
  for (int fd : {in_fd_, out_fd_}) {
    if (std::any_of(saved_flags_.begin(), saved_flags_.end(),
                    [fd](const auto& saved) { return saved.first == fd; })) {
      continue;
    }
    int flags = fcntl(fd, F_GETFL);
    saved_flags_.emplace_back(fd, flags);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  }
  termios mode_before{};
  if (tcgetattr(in_fd_, &mode_before) == 0) saved_mode_ = mode_before;
  console_ = device.linux_console;
  renderer_ =
      Renderer(renderer_.mode(), console_, {}, ScreenCharset(options.locale, device.alternate));
  decoder_.ReadBytesAs(options.locale);
  leave_ = LeaveBytes();
  Enter();
  AskToGrow();
}

TerminalBackend::~TerminalBackend() {
  GiveBackSize();
  Leave();
  signals_.reset();
  for (auto [fd, flags] : saved_flags_) fcntl(fd, F_SETFL, flags);
}

double TerminalBackend::Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void TerminalBackend::AskToGrow() {
  // Most terminals open a row short. The console's size is not the program's to change.
  if (console_ || (rows_ >= kRows && cols_ >= kCols)) return;
  size_before_ = WindowSize{rows_, cols_};
  size_asked_ = WindowSize{std::max(rows_, kRows), std::max(cols_, kCols)};
  Write(SizeRequest(size_asked_->rows, size_asked_->cols));
}

void TerminalBackend::GiveBackSize() {
  if (!size_asked_) return;
  WindowSize now{rows_, cols_};
  if (signals_) {
    if (auto size = ReadWindowSize(in_fd_)) now = *size;
  }
  // Only a terminal that took the size asked for, and kept it: one the user has resized
  // since is left as the user made it.
  if (now.rows == size_asked_->rows && now.cols == size_asked_->cols) {
    Write(SizeRequest(size_before_->rows, size_before_->cols));
  }
}

void TerminalBackend::Enter() {
  if (saved_mode_) {
    termios raw = RawMode(*saved_mode_);
    tcsetattr(in_fd_, TCSANOW, &raw);
  }
  Write(kEnterScreen);
  Write(renderer_.charset().enable());
  if (!console_) Write(kKeyboardModes);
  renderer_.Invalidate();
  entered_ = true;
}

std::string TerminalBackend::LeaveBytes() const {
  // Out of the alternate character set first, so that what follows reads as it is.
  std::string bytes = renderer_.charset().leave();
  bytes += console_ ? kConsoleReset : kKeyboardModesOff;
  bytes += kLeaveScreen;
  return bytes;
}

void TerminalBackend::DrainReplies() {
  // A terminal that answered our questions at the start answers this one too; its reply
  // comes after every key and late reply sent before it, which all go. One that never
  // answered gets a short while for stray bytes.
  const bool answers = decoder_.AttributeReplies() > 0;
  const int replies = decoder_.AttributeReplies();
  if (answers) Write(kAskAttributes);
  const double give_up = Now() + (answers ? kDrainTimeout : kDrainGrace);
  for (;;) {
    std::string late;
    ReadAvailable(in_fd_, late, kReadPiece);
    decoder_.Feed(late, Now());
    std::vector<Key> dropped;
    decoder_.Take(dropped);
    if (answers && decoder_.AttributeReplies() > replies) break;
    double now = Now();
    if (now >= give_up) break;
    pollfd in{in_fd_, POLLIN, 0};
    timespec timeout = ToTimespec(give_up - now);
    if (ppoll(&in, 1, &timeout, nullptr) <= 0 && errno != EINTR) break;
    if (in.revents & (POLLERR | POLLHUP | POLLNVAL)) break;
  }
}

void TerminalBackend::Leave() {
  if (!entered_) return;
  entered_ = false;
  Write(cut_ ? std::string(kCancelSequence) + leave_ : leave_);
  DrainReplies();
  // Whatever is still on its way in goes too, so none of it reaches the shell. With output
  // left unread, the mode is set at once: waiting for it to drain could wait for good.
  if (saved_mode_ && cut_) {
    tcsetattr(in_fd_, TCSANOW, &*saved_mode_);
    tcflush(in_fd_, TCIFLUSH);
  } else if (saved_mode_) {
    tcsetattr(in_fd_, TCSAFLUSH, &*saved_mode_);
  }
}

void TerminalBackend::Write(std::string_view bytes) {
  // A terminal that has gone shows up as a hang-up on the input side.
  if (!WriteAll(out_fd_, bytes, signals_ ? signals_->WakeFd() : -1,
                [this] { return WriteDeadline(); })) {
    cut_ = true;
  }
}

double TerminalBackend::WriteDeadline() {
  // A terminal that does not read holds the program up until a signal asks it to end;
  // from then on it gets a short while for the rest, so that the end comes.
  if (!signals_ || signals_->EndSignal() == 0) return kForever;
  if (end_asked_ < 0) end_asked_ = Now();
  return end_asked_ + kEndWriteGrace;
}

bool TerminalBackend::SignalsPending() const {
  return signals_ && signals_->Pending();
}

void TerminalBackend::HandleSignals() {
  if (!signals_) return;
  SignalWatch::Events events = signals_->Take();
  if (events.end != 0) throw ProgramEnd{128 + events.end};
  if (events.stop) {
    Leave();
    signals_->StopProcess();
    Enter();
  } else if (events.resume) {
    // Continued after a stop we did not arrange: whoever ran meanwhile may have changed the
    // terminal's mode and screen.
    Enter();
  }
  if (events.stop || events.resume || events.resize) {
    if (auto size = ReadWindowSize(in_fd_)) {
      rows_ = size->rows;
      cols_ = size->cols;
    }
    renderer_.Invalidate();
    Repaint();
  }
}

void TerminalBackend::ReadInput() {
  // A piece at a time, each decoded before the next is read, and no more than a few pieces
  // a turn: a flood of input is neither held whole nor able to keep the program from its
  // work.
  for (int piece = 0; piece < kReadPieces; ++piece) {
    std::string bytes;
    const bool open = ReadAvailable(in_fd_, bytes, kReadPiece);
    // The console sends the plain forms of Tab and the cursor keys; its shift state tells
    // which modifier was held with them.
    decoder_.Feed(bytes, Now(), console_ && !bytes.empty() ? ConsoleShiftState(in_fd_) : 0);
    if (!open) HungUp();
    if (bytes.size() < kReadPiece) return;
  }
}

void TerminalBackend::Poll(std::vector<Key>& keys) {
  if (SignalsPending()) HandleSignals();
  ReadInput();
  decoder_.Expire(Now());
  std::size_t from = keys.size();
  decoder_.Take(keys);
  RaiseSignalKeys(keys, from);
  EndOnF10WhileTooSmall(keys, from);
}

void TerminalBackend::EndOnF10WhileTooSmall(const std::vector<Key>& keys, std::size_t from) {
  // The notice hides the screen, and the closing credits need the whole of it: F10 ends the
  // program at once instead of playing them unseen.
  if (rows_ >= kRows && cols_ >= kCols) return;
  if (std::find(keys.begin() + static_cast<std::ptrdiff_t>(from), keys.end(),
                Key::Extended(scan::kF10)) != keys.end()) {
    throw ProgramEnd{0};
  }
}

void TerminalBackend::RaiseSignalKeys(std::vector<Key>& keys, std::size_t from) {
  // The terminal turns Ctrl+C, Ctrl+\ and Ctrl+Z into signals only while they come as
  // bytes; as kitty escape codes they come to us, and we raise the signals ourselves.
  if (!signals_ || !saved_mode_) return;
  const cc_t* cc = saved_mode_->c_cc;
  const std::pair<cc_t, int> signal_keys[] = {
      {cc[VINTR], SIGINT}, {cc[VQUIT], SIGQUIT}, {cc[VSUSP], SIGTSTP}};
  for (std::size_t i = from; i < keys.size();) {
    auto it = std::find_if(std::begin(signal_keys), std::end(signal_keys), [&](const auto& sk) {
      return sk.first != 0 && keys[i] == Key::Char(sk.first);
    });
    if (it == std::end(signal_keys)) {
      ++i;
      continue;
    }
    keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
    raise(it->second);
    HandleSignals();
  }
}

void TerminalBackend::WaitUntil(double deadline) {
  if (SignalsPending()) HandleSignals();
  for (;;) {
    if (decoder_.HasKeys()) return;
    double now = Now();
    double wake = std::min(deadline, decoder_.Deadline());
    if (now >= wake) {
      decoder_.Expire(now);
      return;
    }
    // Blinking text on the console is ours to show: the next change of its half comes
    // with its frame.
    const double blink = NextBlinkChange();
    if (blink <= now) {
      Repaint();
      continue;
    }
    wake = std::min(wake, blink);
    // A write (the repaint above, say) may have taken the wake-up of a signal still to
    // answer.
    if (SignalsPending()) {
      HandleSignals();
      return;
    }
    pollfd fds[2] = {{in_fd_, POLLIN, 0}, {signals_ ? signals_->WakeFd() : -1, POLLIN, 0}};
    timespec timeout{};
    if (wake != kForever) timeout = ToTimespec(wake - now);
    int ready = ppoll(fds, 2, wake == kForever ? nullptr : &timeout, nullptr);
    if (ready < 0) {
      if (errno == EINTR && SignalsPending()) HandleSignals();
      return;
    }
    if (ready == 0) continue;  // the time has come; the next turn decides what it was for
    if (fds[1].revents != 0) {
      // Always taken, so that a wake-up whose signal was already answered is drained too.
      HandleSignals();
      return;
    }
    if (fds[0].revents & POLLIN) ReadInput();
    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) HungUp();
    // Only part of a sequence came: keep waiting for the rest or its deadline.
  }
}

LockKeys TerminalBackend::ReadLockKeys() {
  // The kitty protocol tells the lock state with every key.
  if (!console_leds_) return decoder_.Locks().value_or(LockKeys{});
  char leds = 0;
  if (ioctl(in_fd_, KDGETLED, &leds) != 0) {
    // Not a virtual console (a pseudo-terminal, say): it never will be.
    console_leds_ = false;
    return decoder_.Locks().value_or(LockKeys{});
  }
  return {(leds & LED_CAP) != 0, (leds & LED_NUM) != 0};
}

double TerminalBackend::NextBlinkChange() const {
  if (!renderer_.Blinking() || last_screen_ == nullptr) return kForever;
  return (blink_half_ + 1) * kBlinkHalf;
}

void TerminalBackend::Present(const Screen& screen, bool paced) {
  last_screen_ = &screen;
  // Blinking text shows in the even halves of the blink period.
  blink_half_ = std::floor(Now() / kBlinkHalf);
  renderer_.SetBlinkShown(std::fmod(blink_half_, 2) == 0);
  std::string frame = renderer_.Frame(screen, rows_, cols_);
  if (frame.empty()) return;
  // An animation's frames no more than 60 a second: one that comes sooner waits its turn.
  if (paced && last_frame_ >= 0) {
    double due = last_frame_ + kFrameInterval;
    if (Now() < due) {
      timespec at = ToTimespec(due);
      while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
      }
    }
  }
  Write(frame);
  last_frame_ = Now();
}

double TerminalBackend::NextFrameAt() {
  return last_frame_ < 0 ? 0 : last_frame_ + kFrameInterval;
}

void TerminalBackend::Repaint() {
  if (last_screen_ != nullptr) Present(*last_screen_, false);
}

void TerminalBackend::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  renderer_.Invalidate();
  Repaint();
}

}  // namespace lablox
