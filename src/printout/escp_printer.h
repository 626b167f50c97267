#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/label_text.h"
#include "printout/bit_image.h"
#include "printout/key_set.h"
#include "printout/raster_commands.h"
#include "printout/tab_stops.h"

namespace lablox {

// Units of a 9-pin Epson FX: the head moves in 1/240 inch, the paper in 1/216 inch.
inline constexpr int kDotsPerInchX = 240;
inline constexpr int kDotsPerInchY = 216;
inline constexpr int kPrintableWidth = 8 * kDotsPerInchX;  // the widest line the head reaches

enum class Script : std::uint8_t { kNormal, kSuper, kSub };

// What codes 128 to 255 print: code page 437, as a PC-compatible printer does (and as
// LABLOX's labels need), or a stock FX-80's italic forms of codes 0 to 127, with its
// high-bit controls (ESC > = # and ESC 6 7) in force.
enum class CharacterTable : std::uint8_t { kPc437, kItalic };

// What the italic table does to bit 8 of a character's code (ESC >, ESC =, ESC #).
enum class HighBit : std::uint8_t { kAsSent, kSet, kCleared };

// The modes and position the printer keeps between bytes.
struct EscpState {
  bool condensed = false;          // SI; DC2 ends it
  bool elite = false;              // ESC M: 12 characters an inch; ESC P ends it
  bool line_double_width = false;  // SO; CR, LF, FF and DC4 end it
  bool double_width = false;       // ESC W 1
  bool emphasized = false;         // ESC E / ESC F
  bool double_strike = false;      // ESC G / ESC H
  Script script = Script::kNormal;
  bool underline = false;               // ESC -, ESC ! bit 7
  bool italic = false;                  // ESC 4 / ESC 5, ESC ! bit 6
  int national_set = 0;                 // ESC R: USA at power-on
  HighBit high_bit = HighBit::kAsSent;  // the italic table's ESC > / ESC = / ESC #
  bool upper_controls_print = false;    // the italic table's ESC 6; ESC 7 ends it
  int character_space = 0;              // 1/240 inch after each character (ESC SP n/120)
  int left_margin = 0;                  // 1/240 inch from the leftmost column (ESC l)
  int right_margin = kPrintableWidth;   // 1/240 inch from the leftmost column (ESC Q)
  TabStops tabs;
  std::array<int, 4> graphics_modes{0, 1, 2, 3};  // the ESC * mode of ESC K, L, Y, Z (ESC ?)
  int line_spacing = 36;                          // 1/216 inch; 1/6 inch at power-on
  int page_length = 11 * kDotsPerInchY;           // 1/216 inch; 11 inches at power-on
  int skip_perforation = 0;                       // 1/216 inch left blank at the foot (ESC N)
  bool paper_out_detector = true;                 // ESC 8 turns it off, ESC 9 on
  int x = 0;                                      // 1/240 inch from the leftmost column
  int y = 0;                                      // 1/216 inch from the top of form

  // The width of one character cell now: emphasized overrides condensed (the head cannot
  // fire that fast), double width doubles.
  int CharacterWidth() const;
  // The head's move for one character: the cell and the space after it.
  int Advance() const { return CharacterWidth() + character_space; }
  // The pitch margins and tabs count in: the character width before double width.
  int ColumnWidth() const;
  bool DoubleWidth() const { return line_double_width || double_width; }
};

// What a mark on paper is: a character of the font, or one column of a bit image.
enum class Mark : std::uint8_t { kCharacter, kColumn };

// One character (or bit-image column) on paper, where the head put it.
struct PrintedGlyph {
  // A character: its code page 437 code, or an extra character of the font after it. A
  // column: its pins, bit 8 pin 1 (the top) to bit 0 pin 9.
  std::uint16_t code = 0;
  int x = 0;       // left edge, 1/240 inch
  int y = 0;       // top pin, 1/216 inch from the top of its page
  int width = 24;  // cell width, 1/240 inch; 1 for a column
  Script script = Script::kNormal;
  bool emphasized = false;
  bool double_strike = false;
  bool double_width = false;  // SO or ESC W: the width above is doubled already
  bool underline = false;     // a character (or a space) with the line below it
  bool italic = false;
  Mark mark = Mark::kCharacter;
  std::uint8_t fine_x = 0;  // a column: 1/720 inch to the right of x (0 to 2)
};

// One sheet of the continuous form, from one top of form to the next. Each different
// character is kept once however often the head strikes it, in the order first printed.
struct PrintedPage {
  int length = 11 * kDotsPerInchY;  // 1/216 inch
  std::vector<PrintedGlyph> glyphs;
  // More different characters than the printer keeps for one page: none of them is kept,
  // and a renderer refuses the page.
  bool overfull = false;
  // The label size the program said the page is (its number in kLabelSizes), or 0.
  int label_size = 0;
  // The label's true text, told by the program beside its bytes, or none.
  ToldLabelText told_text{};
  bool Inked() const { return overfull || !glyphs.empty(); }
  int RightEdge() const;  // 1/240 inch, 0 for a blank page
};

// What the printer keeps, so that its memory follows the paper and not the bytes sent.
struct PrinterLimits {
  // Different characters on one page: a full 22-inch form of condensed text at 1/12 inch
  // takes about 36,000.
  std::size_t page_glyphs = std::size_t{1} << 17;
  // The finished pages kept, all together; pages fed out beyond it are dropped.
  std::size_t kept_bytes = std::size_t{128} << 20;
};

// A 9-pin Epson FX-class printer: takes the bytes as they come, in any slices, and keeps
// what it has printed, page by page. Unknown commands are skipped with their parameters
// where the printer knows their length; a byte it does not know prints nothing.
class EscpPrinter {
 public:
  friend struct EscpCommandTable;
  explicit EscpPrinter(PrinterLimits limits = {}, CharacterTable table = {})
      : limits_(limits), table_(table) {}

  void Feed(std::span<const std::uint8_t> bytes);
  void Feed(std::string_view bytes) {
    Feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  }

  const EscpState& state() const { return state_; }
  // The table is the printer's, as its switches set it: ESC @ keeps it.
  CharacterTable table() const { return table_; }
  void UseTable(CharacterTable table) { table_ = table; }
  // The pages with ink fed out so far (each ended by a form feed, by running off its foot
  // or by a new top of form).
  const std::vector<PrintedPage>& finished_pages() const { return finished_; }
  // The page under the head now.
  const PrintedPage& current_page() const { return current_; }
  // Every page with ink on it, the one under the head included: what one would tear off.
  std::vector<PrintedPage> InkedPages() const;
  // How many form feeds have come in (a renderer rewrites its output after each).
  int form_feeds() const { return form_feeds_; }
  // The characters the italic table printed from its upper half (codes 128 to 255 once
  // the high-bit controls had their say), and how many of them came as code 196, code
  // page 437's rule.
  struct UpperHalf {
    long characters = 0;
    long rules = 0;
  };
  UpperHalf upper_half() const { return upper_half_; }
  // How often the paper has moved (line feeds, form feeds, feeds back).
  long paper_moves() const { return paper_moves_; }
  // Pages with ink fed out once the kept pages had reached the limit, and so not kept.
  std::size_t dropped_pages() const { return dropped_; }
  // What the finished pages take, as counted against PrinterLimits::kept_bytes.
  std::size_t kept_bytes() const { return kept_bytes_; }
  // Forgets the finished pages (a renderer that has written them out for good), which
  // makes room for more.
  void ReleaseFinishedPages();
  // The finished pages, handed over and forgotten as ReleaseFinishedPages forgets them.
  std::vector<PrintedPage> TakeFinishedPages();
  // Pages handed over and done with: the next pages reuse their room, so that a long run
  // allocates none (and frees none on another thread).
  void Recycle(std::vector<PrintedPage>& pages);
  // The paper goes to this line (1/216 inch) of a fresh page, the settings kept, when
  // nothing is printed on the page under the head: a page printer's answer to a feed that
  // printed nothing, which it has no paper to move for.
  void PutPaperAt(int y);
  // The pages from the one under the head on are labels of this size (see PrintedPage).
  void TellLabelSize(int label_size) {
    told_size_ = label_size;
    current_.label_size = label_size;
  }
  // The pages from the next label's on say this text (see PrintedPage): the page under the
  // head too while it has no ink.
  void TellText(ToldLabelText text) {
    told_text_ = std::move(text);
    if (!current_.Inked()) current_.told_text = told_text_;
  }

 private:
  void Take(std::uint8_t byte);
  bool Skipping(std::uint8_t byte);
  void Control(std::uint8_t byte);
  void StartBitImage(const BitImageMode& mode, long columns);
  void PrintColumn(std::uint16_t pins);
  void Print(std::uint8_t code);
  void Strike(const PrintedGlyph& glyph);
  void CarriageReturn();
  void LineFeed(int distance);
  void ReverseFeed(int distance);
  void VerticalTab();
  void HorizontalTab();
  void SetMargins(int left, int right);
  void MoveTo(int x);
  void FormFeed();
  void FlushLine();
  void CancelLine();
  void DeleteLastCharacter();
  void NewPage();
  void SetTopOfForm();
  void Initialise();

  PrinterLimits limits_;
  CharacterTable table_;
  EscpState state_;
  PrintedPage current_;
  KeySet struck_;  // the characters on the current page
  std::vector<PrintedPage> finished_;
  std::vector<std::vector<PrintedGlyph>> spare_;  // room for the next pages' characters
  std::size_t kept_bytes_ = 0;
  bool tray_full_ = false;  // a page was dropped: the next ones are too, until released
  std::size_t dropped_ = 0;
  int form_feeds_ = 0;
  int told_size_ = 0;
  ToldLabelText told_text_;
  long paper_moves_ = 0;
  UpperHalf upper_half_;

  // A command split across Feed calls waits here until it is whole.
  std::vector<std::uint8_t> pending_;
  long skip_ = 0;          // bytes of data still to skip
  long rle_left_ = 0;      // bytes a run-length compressed raster image still unpacks to
  RasterCommands raster_;  // the commands of a TIFF or delta-row raster image
  BitImageRun bit_image_;  // a bit image whose columns are coming
  long image_x_ = 0;       // where its next column goes, 1/720 inch

  // What the printer holds of the line since it last printed its buffer (CR, LF, VT, FF,
  // a paper move, BS, HT): CAN takes it back, DEL its last character.
  struct Buffered {
    int advance = 0;      // the head's move for the character
    bool struck = false;  // it left a glyph (the last of the page's at the time)
  };
  std::size_t line_first_glyph_ = 0;  // the page's glyphs from here are in the buffer
  int line_start_x_ = 0;              // where the head was when the buffer began
  std::vector<Buffered> buffered_;
};

// The parameter bytes an ESC command takes after its letter on a 9-pin FX (and, for the
// commands of 24-pin and ESC/P 2 printers, the number those take, so they are skipped
// whole); kEscpVariable when its first parameters give the length.
inline constexpr int kEscpVariable = -1;

// One ESC command: its letter, its parameters and what it does (escp_commands.cpp). A
// command without run changes nothing drawn here; whole, for one of variable length, says
// whether the parameters so far are all of them.
struct EscpCommand {
  std::uint8_t byte;
  int parameters;
  void (*run)(EscpPrinter& printer, std::uint8_t command,
              std::span<const std::uint8_t> parameters) = nullptr;
  bool (*whole)(std::uint8_t command, std::span<const std::uint8_t> parameters) = nullptr;
};

// Every command the printer knows, and the one of a byte (none: the command is that byte
// alone, and does nothing).
std::span<const EscpCommand> EscpCommands();
const EscpCommand* FindEscpCommand(std::uint8_t byte);
// The parameter count of the command of a byte: 0 for one the printer does not know.
int EscpParameterCount(std::uint8_t command);

// The table's rows reach the printer's state through this friend of its.
struct EscpCommandTable {
  static std::span<const EscpCommand> All();
};

}  // namespace lablox
