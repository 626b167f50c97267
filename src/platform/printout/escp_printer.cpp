#include "platform/printout/escp_printer.h"

#include <algorithm>

namespace lablox {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr int kPica = 24;       // 10 characters an inch
constexpr int kElite = 20;      // 12 characters an inch
constexpr int kCondensed = 14;  // about 17.14 characters an inch
constexpr int kTabStop = 8;     // default horizontal tabs: every 8 characters
constexpr int kMaxPageLength = 22 * kDotsPerInchY;
constexpr int kVariable = -1;  // a command whose length its first parameters give

bool On(std::uint8_t n) {
  return n == 1 || n == '1';
}
bool Off(std::uint8_t n) {
  return n == 0 || n == '0';
}

}  // namespace

int EscpState::CharacterWidth() const {
  int width = kPica;
  if (emphasized) {
    width = kPica;
  } else if (condensed) {
    width = kCondensed;
  } else if (elite) {
    width = kElite;
  }
  if (DoubleWidth()) width *= 2;
  return width;
}

int PrintedPage::RightEdge() const {
  int edge = 0;
  for (const PrintedGlyph& g : glyphs) edge = std::max(edge, g.x + g.width);
  return edge;
}

void EscpPrinter::Feed(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) Take(b);
}

std::vector<PrintedPage> EscpPrinter::InkedPages() const {
  std::vector<PrintedPage> pages = finished_;
  if (current_.Inked()) pages.push_back(current_);
  return pages;
}

void EscpPrinter::ReleaseFinishedPages() {
  finished_ = {};
  kept_bytes_ = 0;
  tray_full_ = false;
}

// The parameter bytes a command takes after its letter; kVariable when they depend on the
// first ones (handled in Take).
int EscpPrinter::ParameterCount(std::uint8_t command) const {
  switch (command) {
    case '!':
    case '%':
    case '-':
    case '/':
    case '3':
    case 'A':
    case 'I':
    case 'J':
    case 'N':
    case 'Q':
    case 'R':
    case 'S':
    case 'U':
    case 'W':
    case 'i':
    case 'j':
    case 'k':
    case 'l':
    case 'p':
    case 's':
    case 't':
    case 'x':
    case 0x19:
      return 1;
    case '?':
    case 'e':
    case 'f':
      return 2;
    case ':':
      return 3;
    case 'C':
    case '*':
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':
    case '^':
    case 'B':
    case 'D':
    case 'b':
    case '&':
      return kVariable;
    default:
      return 0;
  }
}

void EscpPrinter::Take(std::uint8_t byte) {
  if (skip_ > 0) {
    --skip_;  // graphics or character data: nothing of it is text
    return;
  }
  if (pending_.empty()) {
    if (byte == kEsc) {
      pending_.push_back(byte);
    } else if (byte < 0x20) {
      Control(byte);
    } else if (byte != 0x7F) {
      Print(byte);
    }
    return;
  }
  pending_.push_back(byte);
  const std::uint8_t command = pending_[1];
  const std::size_t have = pending_.size() - 2;  // parameters so far
  int need = ParameterCount(command);
  if (need == kVariable) {
    switch (command) {
      case 'C':  // ESC C n, or ESC C NUL n for inches
        need = (have >= 1 && pending_[2] == 0) ? 2 : 1;
        break;
      case '*':  // ESC * m n1 n2, then n1 + 256 n2 columns
        need = 3;
        if (have == 3) skip_ = pending_[3] + 256L * pending_[4];
        break;
      case 'K':
      case 'L':
      case 'Y':
      case 'Z':
      case '^':  // ESC K n1 n2 and columns
        need = command == '^' ? 3 : 2;
        if (have == static_cast<std::size_t>(need)) {
          const long columns = pending_[need] + 256L * pending_[need + 1];
          skip_ = command == '^' ? 2 * columns : columns;
        }
        break;
      case '&':  // ESC & NUL n m, then 12 bytes for each of the characters n to m
        need = 3;
        if (have == 3) skip_ = 12L * std::max(0, pending_[4] - pending_[3] + 1);
        break;
      default:  // tab stops up to a NUL (ESC B, ESC D, ESC b c): no more than 33 bytes
        need = (byte == 0 && have >= (command == 'b' ? 2u : 1u)) || have >= 33
                   ? static_cast<int>(have)
                   : static_cast<int>(have) + 1;
        break;
    }
  }
  if (have < static_cast<std::size_t>(need)) return;
  Command(command, std::span(pending_).subspan(2));
  pending_.clear();
}

void EscpPrinter::Control(std::uint8_t byte) {
  switch (byte) {
    case 0x08:  // BS: back one character
      state_.x = std::max(0, state_.x - state_.CharacterWidth());
      break;
    case 0x09: {  // HT: the next tab stop of the current pitch
      const int stop = kTabStop * state_.CharacterWidth();
      const int next = (state_.x / stop + 1) * stop;
      if (next < kPrintableWidth) state_.x = next;
      break;
    }
    case 0x0A:  // LF (and VT, with no vertical tabs set)
    case 0x0B:
      state_.x = 0;
      state_.line_double_width = false;
      LineFeed(state_.line_spacing);
      break;
    case 0x0C:
      FormFeed();
      break;
    case 0x0D:
      CarriageReturn();
      break;
    case 0x0E:
      state_.line_double_width = true;
      break;
    case 0x0F:
      state_.condensed = true;
      break;
    case 0x12:  // DC2: condensed off
      state_.condensed = false;
      break;
    case 0x14:  // DC4: one-line double width off
      state_.line_double_width = false;
      break;
    default:  // NUL, BEL, DC1, DC3, CAN and the rest: nothing to print
      break;
  }
}

void EscpPrinter::Command(std::uint8_t command, std::span<const std::uint8_t> p) {
  switch (command) {
    case '@':
      Initialise();
      break;
    case '0':
      state_.line_spacing = 27;  // 1/8 inch
      break;
    case '1':
      state_.line_spacing = 21;  // 7/72 inch
      break;
    case '2':
      state_.line_spacing = 36;  // 1/6 inch
      break;
    case '3':
      state_.line_spacing = p[0];
      break;
    case 'A':
      state_.line_spacing = 3 * (p[0] & 0x7F);  // n/72 inch
      break;
    case 'J':
      LineFeed(p[0]);
      break;
    case 'C': {
      // The length counts in the spacing of the moment; later spacing leaves it alone.
      const int length = p[0] == 0 ? p[1] * kDotsPerInchY : p[0] * state_.line_spacing;
      const bool in_range = p[0] == 0 ? p[1] >= 1 && p[1] <= 22 : p[0] <= 127;
      if (in_range && length > 0 && length <= kMaxPageLength) {
        state_.page_length = length;
        state_.skip_perforation = 0;
        SetTopOfForm();
      }
      break;
    }
    case 'N':
      if (p[0] >= 1 && p[0] <= 127) {
        state_.skip_perforation = std::min(state_.page_length - 1, p[0] * state_.line_spacing);
      }
      break;
    case 'O':
      state_.skip_perforation = 0;
      break;
    case 'S':
      if (Off(p[0])) state_.script = Script::kSuper;
      if (On(p[0])) state_.script = Script::kSub;
      break;
    case 'T':
      state_.script = Script::kNormal;
      break;
    case 'E':
      state_.emphasized = true;
      break;
    case 'F':
      state_.emphasized = false;
      break;
    case 'G':
      state_.double_strike = true;
      break;
    case 'H':
      state_.double_strike = false;
      break;
    case 'M':
      state_.elite = true;
      break;
    case 'P':
      state_.elite = false;
      break;
    case 'W':
      if (On(p[0])) state_.double_width = true;
      if (Off(p[0])) state_.double_width = false;
      break;
    case '!':  // master select: elite, condensed, emphasized, double strike, double width
      state_.elite = p[0] & 0x01;
      state_.condensed = p[0] & 0x04;
      state_.emphasized = p[0] & 0x08;
      state_.double_strike = p[0] & 0x10;
      state_.double_width = p[0] & 0x20;
      break;
    case '8':
      state_.paper_out_detector = false;
      break;
    case '9':
      state_.paper_out_detector = true;
      break;
    case 0x0E:  // ESC SO and ESC SI mean SO and SI
    case 0x0F:
      Control(command);
      break;
    default:  // underline, tabs, margins, graphics and the rest change nothing drawn here
      break;
  }
}

void EscpPrinter::Print(std::uint8_t code) {
  const int width = state_.CharacterWidth();
  if (state_.x + width > kPrintableWidth) {
    // The line is full: the printer prints it and goes on at the start of the next.
    state_.x = 0;
    state_.line_double_width = false;
    LineFeed(state_.line_spacing);
    Print(code);
    return;
  }
  if (code != ' ' && code != 0xFF) {
    Strike(PrintedGlyph{code, state_.x, state_.y, width, state_.script, state_.emphasized,
                        state_.double_strike, state_.DoubleWidth()});
  }
  state_.x += width;
}

void EscpPrinter::Strike(const PrintedGlyph& g) {
  if (current_.overfull) return;
  // Every field in its own bits: x and y stay within the form, the width under 256.
  const std::uint64_t key =
      std::uint64_t{g.code} | static_cast<std::uint64_t>(g.x) << 8 |
      static_cast<std::uint64_t>(g.y) << 24 | static_cast<std::uint64_t>(g.width) << 40 |
      static_cast<std::uint64_t>(g.script) << 48 | std::uint64_t{g.emphasized} << 50 |
      std::uint64_t{g.double_strike} << 51 | std::uint64_t{g.double_width} << 52;
  // The same character struck again leaves the paper as it was: it is kept once.
  if (!struck_.insert(key).second) return;
  if (current_.glyphs.size() >= limits_.page_glyphs) {
    current_.overfull = true;
    current_.glyphs = {};
    struck_ = {};
    return;
  }
  current_.glyphs.push_back(g);
}

void EscpPrinter::CarriageReturn() {
  state_.x = 0;
  state_.line_double_width = false;  // on 9-pin printers SO ends at CR too
}

void EscpPrinter::LineFeed(int distance) {
  state_.y += distance;
  const int foot = state_.page_length - state_.skip_perforation;
  if (state_.skip_perforation > 0 && state_.y >= foot) {
    NewPage();  // skip over the perforation to the top of the next form
    state_.y = 0;
    return;
  }
  while (state_.y >= state_.page_length) {
    state_.y -= state_.page_length;
    NewPage();
  }
}

void EscpPrinter::FormFeed() {
  ++form_feeds_;
  NewPage();
  state_.y = 0;
  state_.x = 0;
  state_.line_double_width = false;
}

void EscpPrinter::NewPage() {
  // A sheet without ink is no label: only printed pages are kept, as long as there is room.
  if (current_.Inked()) {
    const std::size_t bytes = sizeof(PrintedPage) + current_.glyphs.size() * sizeof(PrintedGlyph);
    if (tray_full_ || kept_bytes_ + bytes > limits_.kept_bytes) {
      tray_full_ = true;  // later pages are dropped too, so the kept ones have no gaps
      ++dropped_;
    } else {
      current_.glyphs.shrink_to_fit();
      kept_bytes_ += bytes;
      finished_.push_back(std::move(current_));
    }
  }
  current_ = PrintedPage{state_.page_length, {}, false};
  struck_ = {};  // assigned, not cleared: clearing walks all the buckets of the last page
}

void EscpPrinter::SetTopOfForm() {
  // The paper stays where it is; pages are counted from this line on. What is already
  // printed above it ends its page.
  NewPage();
  state_.y = 0;
}

void EscpPrinter::Initialise() {
  state_ = EscpState{};  // the power-on settings; the head goes home
  SetTopOfForm();
}

}  // namespace lablox
