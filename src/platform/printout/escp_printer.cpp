#include "platform/printout/escp_printer.h"

#include <algorithm>

#include "platform/printout/national_sets.h"

namespace lablox {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr int kPica = 24;       // 10 characters an inch
constexpr int kElite = 20;      // 12 characters an inch
constexpr int kCondensed = 14;  // about 17.14 characters an inch
constexpr int kMaxPageLength = 22 * kDotsPerInchY;
// The margins stay at least one double-width pica character apart.
constexpr int kMinimumLine = 2 * kPica;
constexpr int kAbsoluteUnit = kDotsPerInchX / 60;      // ESC $: 1/60 inch
constexpr int kRelativeUnit = kDotsPerInchX / 120;     // ESC \ and ESC SP: 1/120 inch
constexpr std::size_t kMostTabBytes[] = {33, 17, 18};  // ESC D, ESC B, ESC b c: stops + end

bool On(std::uint8_t n) {
  return n == 1 || n == '1';
}
bool Off(std::uint8_t n) {
  return n == 0 || n == '0';
}

// Every field in its own bits: codes under 512, x under 2048, y under 8192, width under 256.
std::uint64_t KeyOf(const PrintedGlyph& g) {
  return std::uint64_t{g.code} | static_cast<std::uint64_t>(g.x) << 9 |
         static_cast<std::uint64_t>(g.y) << 20 | static_cast<std::uint64_t>(g.width) << 33 |
         static_cast<std::uint64_t>(g.script) << 41 | std::uint64_t{g.emphasized} << 43 |
         std::uint64_t{g.double_strike} << 44 | std::uint64_t{g.double_width} << 45 |
         std::uint64_t{g.underline} << 46 | std::uint64_t{g.italic} << 47 |
         static_cast<std::uint64_t>(g.mark) << 48 | std::uint64_t{g.fine_x} << 49;
}

}  // namespace

int EscpState::CharacterWidth() const {
  int width = ColumnWidth();
  if (DoubleWidth()) width *= 2;
  return width;
}

int EscpState::ColumnWidth() const {
  if (emphasized) return kPica;
  if (condensed) return kCondensed;
  if (elite) return kElite;
  return kPica;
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

int EscpParameterCount(std::uint8_t command);

void EscpPrinter::Take(std::uint8_t byte) {
  if (Skipping(byte)) return;
  if (pending_.empty()) {
    if (byte == kEsc) {
      pending_.push_back(byte);
    } else if (byte == 0x7F) {
      DeleteLastCharacter();
    } else if (byte < 0x20) {
      Control(byte);
    } else {
      Print(byte);
    }
    return;
  }
  pending_.push_back(byte);
  if (!CommandComplete(byte)) return;
  // The command may start data of its own, so it is taken off the queue first.
  std::vector<std::uint8_t> command;
  command.swap(pending_);
  Command(command[1], std::span(command).subspan(2));
}

// Data that follows a command and is not text: bit-image columns, or bytes to skip.
bool EscpPrinter::Skipping(std::uint8_t byte) {
  if (skip_ > 0) {
    --skip_;
    return true;
  }
  if (rle_left_ > 0) {
    // A run-length count: n < 128 is n + 1 bytes as they are, more is one byte 257 - n times.
    if (byte < 128) {
      skip_ = byte + 1;
      rle_left_ -= byte + 1;
    } else {
      skip_ = 1;
      rle_left_ -= 257 - byte;
    }
    return true;
  }
  if (bit_image_.active()) {
    std::uint16_t pins = 0;
    if (bit_image_.Take(byte, &pins)) PrintColumn(pins);
    return true;
  }
  return false;
}

// Whether the command in pending_ has all its parameters, `byte` the last one in.
bool EscpPrinter::CommandComplete(std::uint8_t byte) {
  const std::uint8_t command = pending_[1];
  const std::size_t have = pending_.size() - 2;
  const int count = EscpParameterCount(command);
  if (count != kEscpVariable) return have >= static_cast<std::size_t>(count);
  switch (command) {
    case 'C':  // ESC C n, or ESC C NUL n for inches
      return have >= ((have >= 1 && pending_[2] == 0) ? 2u : 1u);
    case 'K':  // n1 n2, then the columns
    case 'L':
    case 'Y':
    case 'Z':
      return have >= 2;
    case '*':  // m n1 n2
    case '^':
    case '&':  // NUL n m
    case '(':  // c nL nH
      return have >= 3;
    case '.':  // c v h m nL nH
      return have >= 6;
    default: {  // tab stops, ascending, ended by one that is not (a NUL is one of those)
      const std::size_t first = command == 'b' ? 1 : 0;  // ESC b: the channel comes first
      const std::size_t most = kMostTabBytes[command == 'D' ? 0 : command == 'B' ? 1 : 2];
      if (have <= first) return false;
      const bool ascending = have == first + 1 ? byte != 0 : byte > pending_[pending_.size() - 2];
      return !ascending || have >= most;
    }
  }
}

void EscpPrinter::Control(std::uint8_t byte) {
  switch (byte) {
    case 0x08:  // BS: prints the buffer, then back one character
      state_.x = std::max(state_.left_margin, state_.x - state_.Advance());
      FlushLine();
      break;
    case 0x09:
      HorizontalTab();
      break;
    case 0x0A:  // LF: the carriage returns too
      CarriageReturn();
      LineFeed(state_.line_spacing);
      FlushLine();
      break;
    case 0x0B:
      VerticalTab();
      break;
    case 0x0C:
      FormFeed();
      break;
    case 0x0D:
      CarriageReturn();
      FlushLine();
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
    case 0x18:  // CAN: the line not yet printed is forgotten
      CancelLine();
      break;
    default:  // NUL, BEL, DC1, DC3 and the rest: nothing to print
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
      FlushLine();
      break;
    case 'j':
      ReverseFeed(p[0]);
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
    case 'W':  // ESC W 0 ends the double width of SO as well
      if (On(p[0])) state_.double_width = true;
      if (Off(p[0])) state_.double_width = state_.line_double_width = false;
      break;
    case '-':
      if (On(p[0])) state_.underline = true;
      if (Off(p[0])) state_.underline = false;
      break;
    case '4':
      state_.italic = true;
      break;
    case '5':
      state_.italic = false;
      break;
    case '!':  // master select
      state_.elite = p[0] & 0x01;
      state_.condensed = p[0] & 0x04;
      state_.emphasized = p[0] & 0x08;
      state_.double_strike = p[0] & 0x10;
      state_.double_width = p[0] & 0x20;
      state_.italic = p[0] & 0x40;
      state_.underline = p[0] & 0x80;
      break;
    case 'R':
      if (p[0] < kNationalSets) state_.national_set = p[0];
      break;
    case ' ':
      if (p[0] <= 127) state_.character_space = p[0] * kRelativeUnit;
      break;
    case 'l':
      SetMargins(p[0] * state_.ColumnWidth(), state_.right_margin);
      break;
    case 'Q':
      SetMargins(state_.left_margin, p[0] * state_.ColumnWidth());
      break;
    case '$': {  // from the left margin, in 1/60 inch
      const int x = state_.left_margin + (p[0] + 256 * p[1]) * kAbsoluteUnit;
      if (x <= state_.right_margin) MoveTo(x);
      break;
    }
    case '\\': {  // from here, in 1/120 inch either way
      const auto n = static_cast<std::int16_t>(p[0] | p[1] << 8);
      const int x = state_.x + n * kRelativeUnit;
      if (x >= state_.left_margin && x <= state_.right_margin) MoveTo(x);
      break;
    }
    case 'D':
      state_.tabs.SetHorizontal(p, state_.Advance());
      break;
    case 'B':
      state_.tabs.SetVertical(0, p, state_.line_spacing);
      break;
    case 'b':
      state_.tabs.SetVertical(p[0], p.subspan(1), state_.line_spacing);
      break;
    case '/':
      state_.tabs.SelectChannel(p[0]);
      break;
    case 'e':
      if (Off(p[0])) {
        state_.tabs.SetHorizontalEvery(p[1], state_.Advance(),
                                       state_.right_margin - state_.left_margin);
      } else if (On(p[0])) {
        state_.tabs.SetVerticalEvery(p[1], state_.line_spacing, state_.page_length);
      }
      break;
    case 'f':
      if (Off(p[0])) {
        MoveTo(std::min(state_.right_margin, state_.x + p[1] * state_.Advance()));
      } else if (On(p[0])) {
        for (int i = 0; i < p[1]; ++i) Control(0x0A);
      }
      break;
    case '?': {  // ESC ? K|L|Y|Z m: that letter prints in mode m from now on
      const char letters[] = "KLYZ";
      for (int i = 0; i < 4; ++i) {
        if (p[0] == letters[i] && p[1] <= 7) state_.graphics_modes[i] = p[1];
      }
      break;
    }
    case 'K':
    case 'L':
    case 'Y':
    case 'Z': {
      const int index = command == 'K' ? 0 : command == 'L' ? 1 : command == 'Y' ? 2 : 3;
      StartBitImage(BitImageModeOf(state_.graphics_modes[index]), p[0] + 256L * p[1]);
      break;
    }
    case '*':
      StartBitImage(BitImageModeOf(p[0]), p[1] + 256L * p[2]);
      break;
    case '^':
      StartBitImage(NinePinModeOf(p[0]), p[1] + 256L * p[2]);
      break;
    case '&':  // NUL n m, then 12 bytes for each of the characters n to m
      skip_ = 12L * std::max(0, p[2] - p[1] + 1);
      break;
    case '(':  // an ESC/P 2 command: c nL nH and that many bytes
      skip_ = p[1] + 256L * p[2];
      break;
    case '.': {  // ESC/P 2 raster graphics: c v h m nL nH, then m rows of the dots
      const long row_bytes = (p[4] + 256L * p[5] + 7) / 8;
      if (p[0] == 0) skip_ = p[3] * row_bytes;
      if (p[0] == 1) rle_left_ = p[3] * row_bytes;
      break;
    }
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
    default:  // the rest change nothing drawn here
      break;
  }
}

void EscpPrinter::StartBitImage(const BitImageMode& mode, long columns) {
  if (columns <= 0) return;
  if (!mode.prints) {
    skip_ = columns * mode.bytes_per_column;
    return;
  }
  bit_image_ = BitImageRun(mode, columns);
  image_x_ = static_cast<long>(state_.x) * kFineUnitsPerDot;
  buffered_.clear();  // DEL takes back characters only, and the image came after them
}

void EscpPrinter::PrintColumn(std::uint16_t pins) {
  // Columns past the right margin are not printed, and the head stays there.
  const long right = static_cast<long>(state_.right_margin) * kFineUnitsPerDot;
  if (image_x_ >= right) return;
  if (pins != 0) {
    PrintedGlyph g;
    g.code = pins;
    g.x = static_cast<int>(image_x_ / kFineUnitsPerDot);
    g.fine_x = static_cast<std::uint8_t>(image_x_ % kFineUnitsPerDot);
    g.y = state_.y;
    g.width = 1;
    g.mark = Mark::kColumn;
    Strike(g);
  }
  image_x_ = std::min(right, image_x_ + bit_image_.mode().step);
  state_.x = static_cast<int>((image_x_ + kFineUnitsPerDot - 1) / kFineUnitsPerDot);
}

void EscpPrinter::Print(std::uint8_t byte) {
  const int width = state_.CharacterWidth();
  if (state_.x + width > state_.right_margin) {
    // The line is full: the printer prints it and goes on at the start of the next.
    CarriageReturn();
    LineFeed(state_.line_spacing);
    FlushLine();
    Print(byte);
    return;
  }
  const std::uint16_t code = NationalCharacter(state_.national_set, byte);
  const bool blank = code == ' ' || code == 0xFF;
  bool struck = false;
  if (!blank || state_.underline) {
    PrintedGlyph g{blank ? std::uint16_t{' '} : code,
                   state_.x,
                   state_.y,
                   width,
                   state_.script,
                   state_.emphasized,
                   state_.double_strike,
                   state_.DoubleWidth()};
    g.underline = state_.underline;
    g.italic = state_.italic;
    const std::size_t before = current_.glyphs.size();
    Strike(g);
    struck = current_.glyphs.size() > before;
  }
  buffered_.push_back({state_.Advance(), struck});
  state_.x = std::min(state_.right_margin, state_.x + state_.Advance());
}

void EscpPrinter::Strike(const PrintedGlyph& g) {
  if (current_.overfull) return;
  // The same character struck again leaves the paper as it was: it is kept once.
  if (!struck_.insert(KeyOf(g)).second) return;
  if (current_.glyphs.size() >= limits_.page_glyphs) {
    current_.overfull = true;
    current_.glyphs = {};
    struck_ = {};
    line_first_glyph_ = 0;
    return;
  }
  current_.glyphs.push_back(g);
}

void EscpPrinter::CarriageReturn() {
  state_.x = state_.left_margin;
  state_.line_double_width = false;  // on 9-pin printers SO ends at CR too
}

void EscpPrinter::LineFeed(int distance) {
  if (distance != 0) ++paper_moves_;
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

void EscpPrinter::ReverseFeed(int distance) {
  // The paper goes back no further than the top of the form under the head.
  if (distance > 0 && state_.y > 0) ++paper_moves_;
  state_.y = std::max(0, state_.y - distance);
  FlushLine();
}

void EscpPrinter::VerticalTab() {
  int stop = 0;
  switch (state_.tabs.NextVertical(state_.y, state_.page_length, &stop)) {
    case TabStops::VerticalMove::kLineFeed:
      Control(0x0A);
      return;
    case TabStops::VerticalMove::kCarriageReturn:
      Control(0x0D);
      return;
    case TabStops::VerticalMove::kStop:
      CarriageReturn();
      LineFeed(stop - state_.y);
      FlushLine();
      return;
    case TabStops::VerticalMove::kNextPage:
      FormFeed();
      return;
  }
}

void EscpPrinter::HorizontalTab() {
  // The buffer prints first; the space the head skips is never underlined.
  const int left = state_.left_margin;
  if (const auto stop = state_.tabs.NextHorizontal(state_.x - left, state_.Advance(),
                                                   state_.right_margin - left)) {
    state_.x = left + *stop;
  }
  FlushLine();
}

void EscpPrinter::SetMargins(int left, int right) {
  if (left < 0 || right > kPrintableWidth || right - left < kMinimumLine) return;
  // A new margin drops what the buffer holds of the line and starts it afresh.
  CancelLine();
  state_.left_margin = left;
  state_.right_margin = right;
  state_.x = left;
  FlushLine();
}

void EscpPrinter::MoveTo(int x) {
  state_.x = std::clamp(x, 0, kPrintableWidth);
  buffered_.clear();  // DEL would take back a character from elsewhere
}

void EscpPrinter::FormFeed() {
  ++form_feeds_;
  ++paper_moves_;
  NewPage();
  state_.y = 0;
  state_.x = state_.left_margin;
  state_.line_double_width = false;
  FlushLine();
}

void EscpPrinter::FlushLine() {
  line_first_glyph_ = current_.glyphs.size();
  line_start_x_ = state_.x;
  buffered_.clear();
}

void EscpPrinter::CancelLine() {
  const std::size_t first = std::min(line_first_glyph_, current_.glyphs.size());
  for (std::size_t i = first; i < current_.glyphs.size(); ++i) {
    struck_.erase(KeyOf(current_.glyphs[i]));
  }
  current_.glyphs.resize(first);
  bit_image_ = {};
  state_.x = line_start_x_;
  FlushLine();
}

void EscpPrinter::DeleteLastCharacter() {
  if (buffered_.empty()) return;
  const Buffered last = buffered_.back();
  buffered_.pop_back();
  if (last.struck && current_.glyphs.size() > line_first_glyph_) {
    struck_.erase(KeyOf(current_.glyphs.back()));
    current_.glyphs.pop_back();
  }
  state_.x = std::max(line_start_x_, state_.x - last.advance);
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
  line_first_glyph_ = 0;
}

void EscpPrinter::PutPaperAt(int y) {
  if (current_.Inked() || !buffered_.empty()) return;
  NewPage();
  state_.y = std::clamp(y, 0, state_.page_length - 1);
}

void EscpPrinter::SetTopOfForm() {
  // The paper stays where it is; pages are counted from this line on. What is already
  // printed above it ends its page.
  NewPage();
  state_.y = 0;
}

void EscpPrinter::Initialise() {
  state_ = EscpState{};  // the power-on settings; the head goes home
  bit_image_ = {};
  SetTopOfForm();
  FlushLine();
}

}  // namespace lablox
