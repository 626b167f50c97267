#include "entry/edit_line.h"

#include <algorithm>

#include "entry/wait_key.h"

namespace lablox {

namespace {

class LineEditor {
 public:
  LineEditor(Program& p, std::string& text)
      : p_(p), s_(p.s), screen_(p.m.screen()), text_(text), original_(text) {}

  void Run() {
    row_ = screen_.CursorRow();
    col_ = screen_.CursorCol();
    // The start and the end are one step each: the field shows at once, whole.
    if (!p_.m.Step([&] { return Start(); })) return;
    for (;;) {
      PollLockKeys(p_);
      // Insert mode ends by itself beyond the end of the text.
      if (insert_ && pos_ > length_) SetOverwriteCursor();
      if (pos_ > width_) break;
      const Key key = p_.m.ReadKey();
      // The key is handled as one step, in the field's colours whatever ran while waiting.
      Outcome outcome = p_.m.Step([&] {
        PollLockKeys(p_);
        return Handle(key);
      });
      if (outcome == Outcome::kRefused) ErrorTone(p_);
      if (outcome == Outcome::kEnd) break;
    }
    p_.m.Step([&] { End(); });
  }

 private:
  enum class Outcome { kGoOn, kEnd, kRefused };

  char Cell(int i) const { return buffer_[static_cast<std::size_t>(i - 1)]; }
  void SetCell(int i, char c) { buffer_[static_cast<std::size_t>(i - 1)] = c; }
  // Cells first to last of the buffer.
  std::string_view Cells(int first, int last) const {
    return std::string_view(buffer_).substr(static_cast<std::size_t>(first - 1),
                                            static_cast<std::size_t>(last - first + 1));
  }
  void MoveTo(int i) {
    pos_ = i;
    screen_.Locate(row_, col_ + i - 1);
  }

  void SetOverwriteCursor() {
    insert_ = false;
    if (mono_) {
      screen_.SetCursorShape(12, 13);
    } else {
      screen_.SetCursorShape(6, 7);
    }
  }

  void SetInsertCursor() {
    insert_ = true;
    screen_.SetCursorShape(0, mono_ ? 13 : 7);
  }

  // The start, run again in full by Alt+R. False when the text does not fit the field.
  bool Start() {
    mono_ = p_.m.StartsMonochrome();
    if (s_.TextFg == 0 && s_.TextBg == 0) s_.TextFg = 7;
    screen_.Colour(s_.TextFg, s_.TextBg);
    width_ = std::max(s_.FieldWidth, 0);
    buffer_ = original_;
    s_.EditExit = 0;
    insert_ = false;
    pos_ = 1;
    length_ = static_cast<int>(buffer_.size());
    if (length_ > width_) return false;
    buffer_.resize(static_cast<std::size_t>(width_), ' ');
    screen_.Print(buffer_);
    MoveTo(1);
    screen_.ShowCursor(true);
    SetOverwriteCursor();
    return true;
  }

  Outcome Handle(const Key& key) {
    if (key.IsExtended()) return HandleExtended(key.scan);
    switch (key.ch) {
      case kBackspaceChar:
        if (pos_ > 1) {
          MoveTo(pos_ - 1);
          Delete();
        }
        return Outcome::kGoOn;
      case kTabChar:
      case kEnterChar:
        return Outcome::kEnd;
      case kEscChar:
        s_.EditExit = 2;
        return Outcome::kEnd;
      default:
        if (key.ch < 32) return Outcome::kGoOn;
        return Type(key.ch);
    }
  }

  Outcome HandleExtended(std::uint8_t code) {
    switch (code) {
      case scan::kShiftTab:
      case scan::kUp:
        s_.EditExit = 1;
        return Outcome::kEnd;
      case scan::kAltC:
        SetOverwriteCursor();
        MoveTo(1);
        buffer_.assign(static_cast<std::size_t>(width_), ' ');
        length_ = 0;
        s_.EditExit = 0;
        screen_.Print(buffer_);
        MoveTo(1);
        SetOverwriteCursor();
        return Outcome::kGoOn;
      case scan::kHome:
        MoveTo(1);
        return Outcome::kGoOn;
      case scan::kLeft:
        if (pos_ == 1) {
          s_.EditExit = 1;
          return Outcome::kEnd;
        }
        MoveTo(pos_ - 1);
        return Outcome::kGoOn;
      case scan::kRight:
        MoveTo(pos_ + 1);
        return Outcome::kGoOn;
      case scan::kEnd:
        MoveTo(length_ + 1);
        return Outcome::kGoOn;
      case scan::kDown:
        return Outcome::kEnd;
      case scan::kIns:
        if (insert_) {
          SetOverwriteCursor();
        } else if (pos_ <= length_ && length_ < width_) {
          SetInsertCursor();
        }
        return Outcome::kGoOn;
      case scan::kDel:
        Delete();
        return Outcome::kGoOn;
      case scan::kCtrlLeft:
        WordLeft();
        return Outcome::kGoOn;
      case scan::kCtrlRight:
        WordRight();
        return Outcome::kGoOn;
      case scan::kCtrlEnd:
        if (pos_ <= length_) {
          std::fill(buffer_.begin() + pos_ - 1, buffer_.begin() + length_, ' ');
          screen_.Print(Cells(pos_, length_));
          MoveTo(pos_);
          length_ = pos_ - 1;
        }
        return Outcome::kGoOn;
      case scan::kAltR:
        MoveTo(1);
        Start();
        return Outcome::kGoOn;
      case scan::kUnprintable:  // a character the printer cannot print
        return Outcome::kRefused;
      default:
        return Outcome::kGoOn;
    }
  }

  // The tail of the text moves one cell left over the character under the cursor.
  void Delete() {
    if (pos_ > length_) return;
    for (int i = pos_; i < length_; ++i) SetCell(i, Cell(i + 1));
    SetCell(length_, ' ');
    screen_.Print(Cells(pos_, length_));
    MoveTo(pos_);
    --length_;
  }

  // To the start of this word, or of the one before when at a word's start or in blanks.
  void WordLeft() {
    int i = pos_;
    if (i == 1) return;
    if (Cell(i - 1) == ' ') {
      while (i > 1 && Cell(i - 1) == ' ') --i;
    }
    while (i > 1 && Cell(i - 1) != ' ') --i;
    MoveTo(i);
  }

  // To the start of the next word; nowhere when no word starts further on in the text.
  void WordRight() {
    // Each look at a cell comes after the test against the end of the text.
    int i = pos_;
    for (;; ++i) {
      if (i > length_) return;
      if (Cell(i) == ' ') break;
    }
    for (;; ++i) {
      if (i > length_) return;
      if (Cell(i) != ' ') break;
    }
    MoveTo(i);
  }

  Outcome Type(std::uint8_t code) {
    char k = static_cast<char>(code);
    if (s_.ForceUpper && k >= 'a' && k <= 'z') k = static_cast<char>(k - 32);
    if (s_.DigitsOnly && (k < '0' || k > '9')) return Outcome::kRefused;
    screen_.Print(std::string_view(&k, 1));
    ++pos_;
    const int typed = pos_ - 1;
    if (!insert_) {
      SetCell(typed, k);
      length_ = std::max(length_, typed);
      return typed == width_ ? Outcome::kEnd : Outcome::kGoOn;
    }
    ++length_;
    for (int i = length_; i > typed; --i) SetCell(i, Cell(i - 1));
    SetCell(typed, k);
    screen_.Print(Cells(pos_, length_));
    MoveTo(pos_);
    return length_ == width_ ? Outcome::kEnd : Outcome::kGoOn;
  }

  void End() {
    SetOverwriteCursor();
    text_ = buffer_.substr(0, static_cast<std::size_t>(length_));
    screen_.Colour(7, 0);
    screen_.ShowCursor(false);
  }

  Program& p_;
  State& s_;
  Screen& screen_;
  std::string& text_;
  const std::string original_;  // the text as passed in, for Alt+R
  int row_ = 1;
  int col_ = 1;
  int width_ = 0;
  std::string buffer_;
  int length_ = 0;
  int pos_ = 1;
  bool insert_ = false;
  bool mono_ = false;
};

}  // namespace

void EditLine(Program& p, std::string& text) {
  LineEditor(p, text).Run();
}

void ErrorTone(Program& p) {
  p.m.speaker().Play("L16O3EC");
}

}  // namespace lablox
