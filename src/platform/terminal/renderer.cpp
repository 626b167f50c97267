#include "platform/terminal/renderer.h"

#include <algorithm>
#include <vector>

#include "platform/cp437.h"

namespace lablox {

namespace {

constexpr std::string_view kResetAndClear = "\x1b[0m\x1b[2J";

// DECSCUSR styles; the PC cursor blinks.
constexpr int kBlinkingBlock = 1;
constexpr int kBlinkingUnderline = 3;

// The Linux console's own cursor sizes (CSI ? n c).
constexpr int kConsoleUnderline = 2;
constexpr int kConsoleBlock = 6;

// DOS numbers its colours blue first, ANSI red first.
constexpr int kDosToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The console register that shows DOS colour d (0-15): bright ones are bold on the console.
int ConsoleRegister(int d) {
  return kDosToAnsi[d & 7] + (d & 8);
}

// A cursor that starts in the lower half of the character cell reads as an underline. Shapes
// past scan line 7 belong to the 14-line cell of the monochrome adapter.
int CursorStyle(CursorShape shape) {
  int lines = shape.end >= 8 ? 14 : 8;
  bool underline = shape.start >= lines / 2 && shape.start <= shape.end;
  return underline ? kBlinkingUnderline : kBlinkingBlock;
}

// The notice in lines no wider than cols (words longer than that are cut).
std::vector<std::string_view> Wrap(std::string_view text, int cols) {
  std::vector<std::string_view> lines;
  auto width = static_cast<std::size_t>(std::max(cols, 1));
  while (!text.empty()) {
    std::size_t take = text.size();
    if (take > width) {
      std::size_t space = text.rfind(' ', width);
      take = space == std::string_view::npos || space == 0 ? width : space;
    }
    lines.push_back(text.substr(0, take));
    text.remove_prefix(take);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return lines;
}

}  // namespace

void Renderer::Invalidate() {
  repaint_ = true;
  pen_.reset();
  registers_ = {};
  cursor_row_ = cursor_col_ = 0;
  cursor_visible_.reset();
  cursor_style_.reset();
  alternate_.reset();
}

std::string Renderer::Frame(const Screen& screen, int rows, int cols) {
  std::string out;
  bool resized = rows != rows_ || cols != cols_;
  rows_ = rows;
  cols_ = cols;

  if (rows < kRows || cols < kCols) {
    if (!notice_ || repaint_ || resized) Notice(out, rows, cols);
    return out;
  }
  if (notice_ || repaint_ || resized) Clear(out);
  if (console_ && mode_ != ColourMode::kMono) ConsolePalette(out, screen);
  blinking_ = false;

  // What every cell should show, worked out once for the frame.
  Target target;
  target.wanted.reserve(kRows * kCols);
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      blinking_ = blinking_ || (screen.At(row, col).attr & 0x80) != 0;
      target.wanted.push_back(Wanted(screen, row, col));
    }
  }
  if (screen.CursorShown()) {
    target.cursor = (screen.CursorRow() - 1) * kCols + (screen.CursorCol() - 1);
  }
  for (int i = 0; i < kRows * kCols; ++i) {
    if (Changed(target, i)) target.changed.push_back(i);
  }
  // Two orders: along the rows, and colour by colour (fewer colour changes for more cursor
  // moves). The shorter one goes; for a single cell they are the same.
  if (target.changed.size() <= 1) {
    Paint(out, target, nullptr);
    Cursor(out, screen);
    return out;
  }
  Renderer by_colour = *this;
  std::string along_rows = out;
  Paint(along_rows, target, nullptr);
  std::string colour_by_colour = std::move(out);
  // Each pass sends at least the first changed cell; the bound only guards that rule.
  for (std::size_t pass = 0; pass < target.changed.size(); ++pass) {
    const std::optional<Shown> pen = by_colour.NextPen(target);
    if (!pen) break;
    by_colour.Paint(colour_by_colour, target, &*pen);
  }
  if (colour_by_colour.size() < along_rows.size()) {
    *this = std::move(by_colour);
    out = std::move(colour_by_colour);
  } else {
    out = std::move(along_rows);
  }
  Cursor(out, screen);
  return out;
}

bool Renderer::Changed(const Target& target, int i) const {
  // The cursor is drawn in its cell's foreground, so under it a blank must be exact.
  return i == target.cursor ? target.wanted[i] != shown_[i] : !Looks(target.wanted[i], shown_[i]);
}

bool Renderer::Blank(const Target& target, int i) const {
  return InkFree(target.wanted[i].ch) && i != target.cursor;
}

bool Renderer::Fits(const Target& target, int i, const Shown& pen) const {
  const Shown& wanted = target.wanted[i];
  if (wanted.bg != pen.bg || wanted.bg_index != pen.bg_index) return false;
  if (Blank(target, i)) return true;
  return wanted.fg == pen.fg && wanted.fg_index == pen.fg_index && wanted.blink == pen.blink;
}

std::optional<Renderer::Shown> Renderer::NextPen(const Target& target) const {
  // The first changed cell's colours; for a blank, whose foreground does not show, the
  // foreground of the first changed cell of its background that has one.
  std::optional<Shown> pen;
  for (int i : target.changed) {
    if (!Changed(target, i)) continue;
    const Shown& wanted = target.wanted[i];
    const bool blank = Blank(target, i);
    if (!pen) {
      pen = wanted;
      if (pen_ && blank) {
        pen->fg = pen_->fg;
        pen->fg_index = pen_->fg_index;
        pen->blink = pen_->blink;
      }
      if (!blank) return pen;
    } else if (!blank && wanted.bg == pen->bg && wanted.bg_index == pen->bg_index) {
      pen->fg = wanted.fg;
      pen->fg_index = wanted.fg_index;
      pen->blink = wanted.blink;
      return pen;
    }
  }
  return pen;
}

void Renderer::Paint(std::string& out, const Target& target, const Shown* pen) {
  for (int i : target.changed) {
    // Sent already, in this pass by an erase or in an earlier pass.
    if (!Changed(target, i)) continue;
    if (pen && !Fits(target, i, *pen)) continue;
    const int row = i / kCols + 1;
    const int col = i % kCols + 1;
    if (Erase(out, target, i)) continue;
    MoveTo(out, row, col);
    Shown wanted = target.wanted[i];
    // A blank shows no foreground elsewhere, so it takes whatever the pen has.
    if (Blank(target, i) && pen_) {
      wanted.fg = pen_->fg;
      wanted.fg_index = pen_->fg_index;
      // Nor does it blink; where the pen does not blink it is not turned on for a blank.
      wanted.blink = wanted.blink && pen_->blink;
    }
    SetPen(out, wanted);
    Put(out, wanted.ch);
    shown_[i] = wanted;
    // In the last column the terminal holds the cursor for a pending wrap; we do not
    // rely on where it goes from there.
    if (col < cols_) {
      cursor_col_ = col + 1;
    } else {
      cursor_row_ = cursor_col_ = 0;
    }
  }
}

bool Renderer::Erasable(const Target& target, int i, const Shown& blank) const {
  const Shown& wanted = target.wanted[i];
  return wanted.ch == U' ' && Blank(target, i) && !wanted.blink && wanted.bg == blank.bg &&
         wanted.bg_index == blank.bg_index;
}

bool Renderer::Erase(std::string& out, const Target& target, int i) {
  if (!edits_.erase_in_colour) return false;
  const Shown& blank = target.wanted[i];
  if (!Erasable(target, i, blank)) return false;
  // The run of blanks in this background from here to the row's end at most, and the last
  // of them that needs sending; the unchanged ones between are blanked again for nothing.
  const int row_end = (i / kCols + 1) * kCols;
  int end = i;
  int last = i;
  while (end < row_end && Erasable(target, end, blank)) {
    if (!Looks(target.wanted[end], shown_[end])) last = end;
    ++end;
  }
  const int count = last - i + 1;
  const std::string along = "\x1b[" + std::to_string(count) + 'C';
  // Erasing to the end of the row takes the terminal's own row end, so only when it is ours.
  const bool to_end = end == row_end && cols_ == kCols;
  const std::string erase = to_end ? std::string("\x1b[K") : "\x1b[" + std::to_string(count) + 'X';
  // Printed, the blanks cost a byte each and leave the cursor after them; erased, the
  // cursor stays and the next cell may need a move that printing would not.
  if (erase.size() + along.size() >= static_cast<std::size_t>(count)) return false;
  MoveTo(out, i / kCols + 1, i % kCols + 1);
  Shown pen_blank = blank;
  if (pen_) {
    pen_blank.fg = pen_->fg;
    pen_blank.fg_index = pen_->fg_index;
  }
  SetPen(out, pen_blank);
  out += erase;
  pen_blank.erased = true;
  for (int c = i; c < (to_end ? row_end : i + count); ++c) shown_[c] = pen_blank;
  return true;
}

bool Renderer::InkFree(char32_t ch) const {
  // In monochrome the foreground decides reverse video, so it shows even on a blank; on
  // the console the bright foreground is a rendition of its own.
  return (ch == U' ' || ch == U'\u00A0') && mode_ != ColourMode::kMono && !console_;
}

bool Renderer::Looks(const Shown& wanted, const Shown& shown) const {
  if (wanted == shown) return true;
  // A blank looks the same in any foreground, and blinking or not. Some terminals show
  // blink as a bright background, on a blank too, so a blank shown blinking that should
  // not blink is sent again; one shown steady that should blink may stay so.
  return shown.known && wanted.ch == shown.ch && InkFree(wanted.ch) && wanted.bg == shown.bg &&
         wanted.bg_index == shown.bg_index && (wanted.blink || !shown.blink);
}

Renderer::Shown Renderer::Wanted(const Screen& screen, int row, int col) const {
  const Cell& cell = screen.At(row, col);
  const Palette& palette = screen.GetPalette();
  Shown wanted;
  wanted.ch = Cp437ToUnicode(cell.ch);
  wanted.fg = SixBitToRgb(palette[cell.attr & 15]);
  wanted.bg = SixBitToRgb(palette[(cell.attr >> 4) & 7]);
  wanted.blink = (cell.attr & 0x80) != 0;
  wanted.known = true;
  if (console_ && mode_ != ColourMode::kMono) {
    // Colours by register; the registers hold the palette.
    wanted.fg = wanted.bg = Rgb{};
    wanted.fg_index = static_cast<std::uint8_t>(cell.attr & 15);
    wanted.bg_index = static_cast<std::uint8_t>((cell.attr >> 4) & 7);
    if (wanted.blink && !blink_shown_) wanted.ch = U' ';
    wanted.blink = false;
    return wanted;
  }
  // Without colours, text in its own background colour would show; keep it hidden.
  if (mode_ == ColourMode::kMono && wanted.fg == wanted.bg) wanted.ch = U' ';
  return wanted;
}

void Renderer::Clear(std::string& out) {
  out += kResetAndClear;
  for (Shown& shown : shown_) shown.known = false;
  pen_.reset();
  repaint_ = false;
  notice_ = false;
}

void Renderer::Notice(std::string& out, int rows, int cols) {
  Clear(out);
  LeaveAlternate(out);
  notice_ = true;
  if (cursor_visible_ != false) {
    out += "\x1b[?25l";
    cursor_visible_ = false;
  }
  std::vector<std::string_view> lines = Wrap(kNotice, cols);
  int count = static_cast<int>(lines.size());
  int top = std::max(1, (rows - count) / 2 + 1);
  for (int i = 0; i < count && top + i <= rows; ++i) {
    int width = static_cast<int>(lines[i].size());
    int col = std::max(1, (cols - width) / 2 + 1);
    out += "\x1b[" + std::to_string(top + i) + ';' + std::to_string(col) + 'H';
    out += lines[i];
  }
  cursor_row_ = cursor_col_ = 0;
}

std::string Renderer::GapBytes(int row, int from, int to) const {
  // Cells the cursor would pass over, printed again as they are shown, when the pen
  // already shows them so: unchanged on the screen, and no colour change needed.
  std::string gap;
  if (!pen_) return gap;
  for (int col = from; col < to; ++col) {
    const Shown& shown = shown_[(row - 1) * kCols + (col - 1)];
    if (!shown.known || shown.fg != pen_->fg || shown.bg != pen_->bg ||
        shown.blink != pen_->blink || shown.fg_index != pen_->fg_index ||
        shown.bg_index != pen_->bg_index) {
      return {};
    }
    if (charset_.utf8()) {
      AppendUtf8(gap, shown.ch);
      continue;
    }
    // Only what needs no switch of the character set.
    const ScreenCharset::Glyph& glyph = GlyphOf(shown.ch);
    if (charset_.UsesAlternate() && alternate_ != glyph.alternate) return {};
    gap.push_back(glyph.byte);
  }
  return gap;
}

void Renderer::MoveTo(std::string& out, int row, int col) {
  if (row == cursor_row_ && col == cursor_col_) return;
  const auto csi = [](int n, char final) {
    return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final;
  };
  // The absolute move always works; the others only from a known place, where they are
  // often shorter. The cheapest one goes.
  std::string best = "\x1b[" +
                     (row == 1 && col == 1 ? std::string()
                      : col == 1           ? std::to_string(row)
                                           : std::to_string(row) + ';' + std::to_string(col)) +
                     'H';
  const auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (cursor_row_ != 0) {
    // Down by line feeds (the terminal's output is not post-processed, so LF keeps the
    // column) or CUD, up by CUU; then along the row.
    std::string vertical;
    if (row > cursor_row_) {
      vertical = row - cursor_row_ <= 3 ? std::string(row - cursor_row_, '\n')
                                        : csi(row - cursor_row_, 'B');
    } else if (row < cursor_row_) {
      vertical = csi(cursor_row_ - row, 'A');
    }
    if (col == cursor_col_) consider(vertical);
    if (col > cursor_col_) {
      consider(vertical + csi(col - cursor_col_, 'C'));
      if (row == cursor_row_) {
        std::string gap = GapBytes(row, cursor_col_, col);
        if (!gap.empty()) consider(gap);
      }
    }
    if (col < cursor_col_) {
      consider(vertical + csi(cursor_col_ - col, 'D'));
      consider(vertical + '\r' + (col == 1 ? std::string() : csi(col - 1, 'C')));
    }
  }
  out += best;
  cursor_row_ = row;
  cursor_col_ = col;
}

void Renderer::ConsolePalette(std::string& out, const Screen& screen) {
  static constexpr char kHex[] = "0123456789abcdef";
  const Palette& palette = screen.GetPalette();
  for (int d = 0; d < 16; ++d) {
    Rgb colour = SixBitToRgb(palette[d]);
    int reg = ConsoleRegister(d);
    if (registers_[reg] == colour) continue;
    registers_[reg] = colour;
    out += "\x1b]P";
    out += kHex[reg];
    for (std::uint8_t part : {colour.r, colour.g, colour.b}) {
      out += kHex[part >> 4];
      out += kHex[part & 15];
    }
  }
}

void Renderer::ConsolePen(std::string& params, const Pen& next) {
  auto add = [&params](int n) {
    if (!params.empty()) params.push_back(';');
    params += std::to_string(n);
  };
  bool bright = next.fg_index & 8;
  if (!pen_ || bright != ((pen_->fg_index & 8) != 0)) add(bright ? 1 : 22);
  if (!pen_ || (next.fg_index & 7) != (pen_->fg_index & 7)) add(30 + kDosToAnsi[next.fg_index & 7]);
  if (!pen_ || next.bg_index != pen_->bg_index) add(40 + kDosToAnsi[next.bg_index & 7]);
}

void Renderer::SetPen(std::string& out, const Shown& cell) {
  Pen next{cell.fg,       cell.bg,       MonoLookOf(cell.fg, cell.bg),
           cell.fg_index, cell.bg_index, cell.blink};
  if (console_ && mode_ != ColourMode::kMono) {
    std::string params = pen_ ? "" : "0";
    ConsolePen(params, next);
    pen_ = next;
    if (!params.empty()) out += "\x1b[" + params + 'm';
    return;
  }
  std::string params;
  auto flag = [&params](bool on, std::string_view set, std::string_view reset) {
    if (!params.empty()) params.push_back(';');
    params += on ? set : reset;
  };
  if (!pen_) {
    // From a reset rendition: everything that is not the default.
    params = "0";
    if (mode_ == ColourMode::kMono) {
      if (next.mono.bold) params += ";1";
      if (next.mono.reverse) params += ";7";
    } else {
      AppendForeground(params, next.fg, mode_);
      AppendBackground(params, next.bg, mode_);
    }
    if (next.blink) params += ";5";
  } else {
    if (mode_ == ColourMode::kMono) {
      if (next.mono.bold != pen_->mono.bold) flag(next.mono.bold, "1", "22");
      if (next.mono.reverse != pen_->mono.reverse) flag(next.mono.reverse, "7", "27");
    } else {
      if (next.fg != pen_->fg) AppendForeground(params, next.fg, mode_);
      if (next.bg != pen_->bg) AppendBackground(params, next.bg, mode_);
    }
    if (next.blink != pen_->blink) flag(next.blink, "5", "25");
  }
  pen_ = next;
  if (!params.empty()) out += "\x1b[" + params + 'm';
}

const ScreenCharset::Glyph& Renderer::GlyphOf(char32_t ch) const {
  return charset_.For(UnicodeToCp437(ch).value_or(static_cast<std::uint8_t>('?')));
}

void Renderer::Put(std::string& out, char32_t ch) {
  if (charset_.utf8()) {
    AppendUtf8(out, ch);
    return;
  }
  const ScreenCharset::Glyph& glyph = GlyphOf(ch);
  if (alternate_ != glyph.alternate && charset_.UsesAlternate()) {
    out += glyph.alternate ? charset_.enter() : charset_.leave();
  }
  alternate_ = glyph.alternate;
  out.push_back(glyph.byte);
}

void Renderer::LeaveAlternate(std::string& out) {
  if (charset_.UsesAlternate() && alternate_ != false) out += charset_.leave();
  alternate_ = false;
}

void Renderer::Cursor(std::string& out, const Screen& screen) {
  if (!screen.CursorShown()) {
    if (cursor_visible_ != false) out += "\x1b[?25l";
    cursor_visible_ = false;
    return;
  }
  MoveTo(out, screen.CursorRow(), screen.CursorCol());
  int style = CursorStyle(screen.GetCursorShape());
  if (console_) {
    int size = style == kBlinkingUnderline ? kConsoleUnderline : kConsoleBlock;
    if (cursor_style_ != style) out += "\x1b[?" + std::to_string(size) + 'c';
  } else if (cursor_style_ != style) {
    out += "\x1b[" + std::to_string(style) + " q";
  }
  cursor_style_ = style;
  if (cursor_visible_ != true) out += "\x1b[?25h";
  cursor_visible_ = true;
}

}  // namespace lablox
