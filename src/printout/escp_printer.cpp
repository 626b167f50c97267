#include "printout/escp_printer.h"

#include <algorithm>

#include "printout/escp_units.h"
#include "printout/national_sets.h"

namespace lablox {

using escp::kEsc;

namespace {

constexpr int kPica = 24;       // 10 characters an inch
constexpr int kElite = 20;      // 12 characters an inch
constexpr int kCondensed = 14;  // about 17.14 characters an inch
// The margins stay at least one double-width pica character apart.
constexpr int kMinimumLine = 2 * kPica;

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

std::vector<PrintedPage> EscpPrinter::TakeFinishedPages() {
  std::vector<PrintedPage> pages = std::move(finished_);
  ReleaseFinishedPages();
  return pages;
}

void EscpPrinter::Recycle(std::vector<PrintedPage>& pages) {
  // As many as two batches of a list run's pages take: more are given back.
  constexpr std::size_t kMostSpare = 512;
  for (PrintedPage& page : pages) {
    if (spare_.size() == kMostSpare) break;
    if (page.glyphs.capacity() > 0) spare_.push_back(std::move(page.glyphs));
  }
  pages.clear();
}

void EscpPrinter::Take(std::uint8_t byte) {
  if (Skipping(byte)) return;
  if (pending_.empty()) {
    // In the italic table codes 128 to 159 are the controls 128 below them, unless ESC 6
    // has them print.
    if (table_ == CharacterTable::kItalic && !state_.upper_controls_print && byte >= 0x80 &&
        byte < 0xA0) {
      byte = static_cast<std::uint8_t>(byte & 0x7F);
    }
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
  const EscpCommand* known = FindEscpCommand(pending_[1]);
  const std::span<const std::uint8_t> have = std::span(pending_).subspan(2);
  if (known && known->parameters == kEscpVariable) {
    if (!known->whole(known->byte, have)) return;
  } else if (known && have.size() < static_cast<std::size_t>(known->parameters)) {
    return;
  }
  // The command may start data of its own, so it is taken off the queue first.
  std::vector<std::uint8_t> command;
  command.swap(pending_);
  if (known && known->run) known->run(*this, command[1], std::span(command).subspan(2));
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
  if (raster_.active() && raster_.Take(byte)) return true;
  if (bit_image_.active()) {
    std::uint16_t pins = 0;
    if (bit_image_.Take(byte, &pins)) PrintColumn(pins);
    return true;
  }
  return false;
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
  std::uint8_t sent = byte;
  bool italic_form = false;  // the italic table's upper half: the italic form of code - 128
  if (table_ == CharacterTable::kItalic) {
    if (state_.high_bit == HighBit::kSet) sent = static_cast<std::uint8_t>(sent | 0x80);
    if (state_.high_bit == HighBit::kCleared) sent = static_cast<std::uint8_t>(sent & 0x7F);
    italic_form = sent >= 0x80;
    if (italic_form) {
      ++upper_half_.characters;
      if (sent == 0xC4) ++upper_half_.rules;
    }
    sent = static_cast<std::uint8_t>(sent & 0x7F);
  }
  const std::uint16_t code = NationalCharacter(state_.national_set, sent);
  const bool blank =
      code == ' ' || code == 0xFF || (table_ == CharacterTable::kItalic && sent == 0x7F);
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
    g.italic = state_.italic || italic_form;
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
  if (!struck_.Insert(KeyOf(g))) return;
  if (current_.glyphs.size() >= limits_.page_glyphs) {
    current_.overfull = true;
    current_.glyphs = {};
    struck_.Clear();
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
    struck_.Erase(KeyOf(current_.glyphs[i]));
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
    struck_.Erase(KeyOf(current_.glyphs.back()));
    current_.glyphs.pop_back();
  }
  state_.x = std::max(line_start_x_, state_.x - last.advance);
}

namespace {

// The characters the page under the head keeps room for however crowded the last page was
// (a quarter of them): beyond, a crowded page's room is given back.
constexpr std::size_t kRoomKept = 4096;

}  // namespace

void EscpPrinter::NewPage() {
  // The page under the head keeps its room from page to page, where the characters are
  // struck; a page fed out takes a copy of them in room of its own (one a batch's pages
  // written out gave back, or new), which its reader may take elsewhere.
  std::vector<PrintedGlyph> under_head = std::move(current_.glyphs);
  // A sheet without ink is no label: only printed pages are kept, as long as there is room.
  if (current_.overfull || !under_head.empty()) {
    const std::size_t bytes = sizeof(PrintedPage) + under_head.size() * sizeof(PrintedGlyph);
    if (tray_full_ || kept_bytes_ + bytes > limits_.kept_bytes) {
      tray_full_ = true;  // later pages are dropped too, so the kept ones have no gaps
      ++dropped_;
    } else {
      kept_bytes_ += bytes;
      if (!spare_.empty()) {
        current_.glyphs = std::move(spare_.back());
        spare_.pop_back();
      }
      current_.glyphs.assign(under_head.begin(), under_head.end());
      finished_.push_back(std::move(current_));
    }
  }
  // A crowded page's room is given back.
  if (under_head.capacity() > 4 * kRoomKept) {
    under_head.clear();
    under_head.shrink_to_fit();
  }
  under_head.clear();
  current_ = PrintedPage{state_.page_length, std::move(under_head), false, told_size_, told_text_};
  struck_.Clear();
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
  // The power-on modes, the head home; the paper stays where it is, on the same sheet,
  // and the sheet keeps the form length the stream set.
  const int y = state_.y;
  const int page_length = state_.page_length;
  state_ = EscpState{};
  state_.y = y;
  state_.page_length = page_length;
  bit_image_ = {};
  raster_ = {};
  FlushLine();
}

}  // namespace lablox
