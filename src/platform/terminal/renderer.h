#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/terminal/colour.h"
#include "platform/terminal/screen_charset.h"

namespace lablox {

// Turns the PC screen into terminal output. It remembers what the terminal shows, so a
// frame holds only the cells that changed, with cursor moves and colour changes only where
// they are needed. Pure: it returns bytes and leaves the writing to the caller.
// What the terminal can do beyond printing and moving the cursor, from its terminfo entry.
struct TerminalEdits {
  bool erase_in_colour = false;  // ech and bce: CSI n X and CSI K blank in the pen's background
};

class Renderer {
 public:
  // On the Linux console (linux_console) the palette goes into the console's own registers,
  // blink is shown by hiding the blinking text in one half of each blink period (SGR 5
  // gives a bright background there) and the cursor takes the console's shapes.
  // The characters go as charset says (UTF-8 unless the locale is not).
  explicit Renderer(ColourMode mode, bool linux_console = false, TerminalEdits edits = {},
                    ScreenCharset charset = {})
      : mode_(mode), console_(linux_console), edits_(edits), charset_(std::move(charset)) {}

  // The bytes that bring a terminal of rows x cols from what it shows to the screen.
  std::string Frame(const Screen& screen, int rows, int cols);

  // Forgets what the terminal shows: the next frame repaints everything (after a resize or
  // when the program comes back from a stop).
  void Invalidate();

  ColourMode mode() const { return mode_; }
  TerminalEdits edits() const { return edits_; }
  const ScreenCharset& charset() const { return charset_; }

  // Console only: whether blinking text shows in the next frame, and whether any cell of
  // the last frame blinks (so the frames must go on while nothing else changes).
  void SetBlinkShown(bool shown) { blink_shown_ = shown; }
  bool Blinking() const { return console_ && mode_ != ColourMode::kMono && blinking_; }
  bool linux_console() const { return console_; }

  static constexpr std::string_view kNotice = "Please enlarge this window to at least 80 x 25";

 private:
  // What one terminal cell shows.
  struct Shown {
    char32_t ch = 0;
    Rgb fg;
    Rgb bg;
    std::uint8_t fg_index = 0;  // the console's colour registers
    std::uint8_t bg_index = 0;
    bool blink = false;
    bool known = false;
    bool erased = false;  // blanked by an erase, whose foreground the terminal chose
    bool operator==(const Shown&) const = default;
  };

  // The terminal's current graphic rendition.
  struct Pen {
    Rgb fg;
    Rgb bg;
    MonoLook mono;
    std::uint8_t fg_index = 0;
    std::uint8_t bg_index = 0;
    bool blink = false;
  };

  Shown Wanted(const Screen& screen, int row, int col) const;
  // What a frame brings the terminal to: every cell's wanted look (row by row), the cell
  // under the cursor (-1 when hidden), and the cells that differ from what is shown.
  struct Target {
    std::vector<Shown> wanted;
    int cursor = -1;
    std::vector<int> changed;
  };
  bool Changed(const Target& target, int i) const;
  // A blank whose foreground does not show: anywhere but under the cursor.
  bool Blank(const Target& target, int i) const;
  bool Fits(const Target& target, int i, const Shown& pen) const;
  std::optional<Shown> NextPen(const Target& target) const;
  // Sends the changed cells, along the rows; with a pen, only those it can draw.
  void Paint(std::string& out, const Target& target, const Shown* pen);
  bool Erasable(const Target& target, int i, const Shown& blank) const;
  // Erases the run of blanks from cell i when that is shorter than printing it.
  bool Erase(std::string& out, const Target& target, int i);
  bool Looks(const Shown& wanted, const Shown& shown) const;
  bool InkFree(char32_t ch) const;
  void Notice(std::string& out, int rows, int cols);
  void Clear(std::string& out);
  void MoveTo(std::string& out, int row, int col);
  std::string GapBytes(int row, int from, int to) const;
  void SetPen(std::string& out, const Shown& cell);
  // Sends a character in the terminal's character set, switching the alternate set on or
  // off as it needs.
  void Put(std::string& out, char32_t ch);
  const ScreenCharset::Glyph& GlyphOf(char32_t ch) const;
  void LeaveAlternate(std::string& out);
  void Cursor(std::string& out, const Screen& screen);
  void ConsolePalette(std::string& out, const Screen& screen);
  void ConsolePen(std::string& params, const Pen& next);

  ColourMode mode_;
  bool console_;
  TerminalEdits edits_;
  ScreenCharset charset_;
  std::optional<bool> alternate_;  // whether the terminal is in its alternate set; unknown
  bool blink_shown_ = true;
  bool blinking_ = false;
  std::array<std::optional<Rgb>, 16> registers_{};  // what the console's registers hold
  std::array<Shown, kRows * kCols> shown_{};
  bool repaint_ = true;
  bool notice_ = false;
  int rows_ = 0;
  int cols_ = 0;
  std::optional<Pen> pen_;  // unknown after a reset of the terminal's state
  int cursor_row_ = 0;      // where the terminal cursor is; 0 when not known
  int cursor_col_ = 0;
  std::optional<bool> cursor_visible_;
  std::optional<int> cursor_style_;
};

}  // namespace lablox
