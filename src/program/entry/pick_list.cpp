#include "program/entry/pick_list.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "program/screen/colour_numbers.h"
#include "program/screen/cursor_rule.h"
#include "program/screen/screen_blocks.h"

namespace lablox {

namespace {

// The box over the panel, in the menu box's double line, with two rules across it: the
// text searched for above the list, the hint (or the question) below it.
constexpr int kTop = 4;
constexpr int kLeft = 13;
constexpr int kBottom = 18;
constexpr int kRight = 69;
constexpr int kInside = kRight - kLeft - 1;  // 55 columns
constexpr int kFindRow = 5;
constexpr int kFirstLine = 7;
constexpr int kLines = 9;  // rows 7 to 15
constexpr int kHintRow = 17;
constexpr std::string_view kFindLabel = "Find: ";
constexpr std::size_t kLongestText = 26;  // the widest field

// An entry's line: Name, Company and City in columns of their own.
constexpr std::size_t kNameColumns = 21;
constexpr std::size_t kCompanyColumns = 18;
constexpr std::size_t kCityColumns = 14;
static_assert(kNameColumns + 1 + kCompanyColumns + 1 + kCityColumns == kInside);

constexpr std::string_view kHint = "Enter fills the form  Del removes  Esc goes back";
// An entry the form cannot hold (see BookEntry::beyond_form): its mark, in the Name
// column's last place, and what Enter on it says.
constexpr char kBeyondFormMark = '*';
constexpr std::string_view kBeyondForm = "* Not for the form: it prints with --merge-book";
constexpr std::string_view kQuestion = "Remove this address? (Y/N)";

// The menu box's look: dark grey on light grey, the highlight light grey on black.
constexpr int kBoxFg = kDarkGrey;
constexpr int kBoxBg = kLightGrey;

std::string Padded(std::string_view text, std::size_t width) {
  std::string cut(text.substr(0, width));
  cut.resize(width, ' ');
  return cut;
}

std::string LineOf(const BookEntry& entry) {
  const BookAddress& a = entry.address;
  std::string name = Padded(a.fields[0], kNameColumns);
  if (entry.beyond_form) name.back() = kBeyondFormMark;
  return name + ' ' + Padded(a.fields[1], kCompanyColumns) + ' ' +
         Padded(a.fields[4], kCityColumns);
}

std::string Rule(char left, char right) {
  return left + std::string(kInside, '\xCD') + right;
}

class PickList {
 public:
  PickList(Program& p, std::string_view text)
      : p_(p), screen_(p.m.screen()), text_(text.substr(0, kLongestText)) {
    // Blanks around the field's text are no part of what is looked for.
    const std::size_t first = text_.find_first_not_of(' ');
    text_.erase(0, first == std::string::npos ? text_.size() : first);
    text_.erase(text_.find_last_not_of(' ') + 1);
  }

  std::optional<BookAddress> Run() {
    entries_ = p_.m.address_book().Find("");
    Narrow();
    DrawBox();
    for (;;) {
      DrawList();
      DrawFind();
      const Key key = p_.m.ReadKey();
      // What Enter said of an entry the form cannot hold stays until the next key.
      if (told_) {
        told_ = false;
        DrawHint(kHint);
      }
      if (key == Key::Char(kEscChar)) return std::nullopt;
      if (key == Key::Char(kEnterChar)) {
        if (shown_.empty()) continue;
        if (!Chosen().beyond_form) return Chosen().address;
        DrawHint(kBeyondForm);
        told_ = true;
        continue;
      }
      if (key == Key::Char(kBackspaceChar)) {
        if (!text_.empty()) {
          text_.pop_back();
          Narrow();
        }
        continue;
      }
      if (!key.IsExtended()) {
        if (key.ch >= 32 && text_.size() < kLongestText) {
          text_.push_back(static_cast<char>(key.ch));
          Narrow();
        }
        continue;
      }
      Move(key.scan);
    }
  }

 private:
  const BookEntry& Chosen() const { return entries_[shown_[static_cast<std::size_t>(choice_)]]; }
  int Last() const { return static_cast<int>(shown_.size()) - 1; }

  // The entries that match the text; the highlight goes back to the first.
  void Narrow() {
    shown_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (AddressMatches(entries_[i].address, text_)) shown_.push_back(i);
    }
    choice_ = 0;
    top_ = 0;
  }

  void Move(std::uint8_t code) {
    if (shown_.empty()) return;
    switch (code) {
      case scan::kUp:
        choice_ = std::max(choice_ - 1, 0);
        break;
      case scan::kDown:
        choice_ = std::min(choice_ + 1, Last());
        break;
      case scan::kPgUp:
        choice_ = std::max(choice_ - kLines, 0);
        break;
      case scan::kPgDn:
        choice_ = std::min(choice_ + kLines, Last());
        break;
      case scan::kHome:
        choice_ = 0;
        break;
      case scan::kEnd:
        choice_ = Last();
        break;
      case scan::kDel:
        AskRemove();
        break;
      default:
        break;
    }
    // The highlight stays in view.
    top_ = std::clamp(top_, choice_ - kLines + 1, choice_);
  }

  void AskRemove() {
    DrawHint(kQuestion);
    for (;;) {
      const Key key = p_.m.ReadKey();
      if (key == Key::Char('y') || key == Key::Char('Y')) {
        // A removal that could not be saved leaves the entry where it is, as in the file.
        if (p_.m.address_book().Remove(Chosen().id)) {
          entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(shown_[choice_]));
          const int kept = choice_;
          const int kept_top = top_;
          Narrow();
          choice_ = std::clamp(kept, 0, std::max(Last(), 0));
          top_ = std::clamp(kept_top, std::max(choice_ - kLines + 1, 0), choice_);
        }
        break;
      }
      if (key == Key::Char('n') || key == Key::Char('N') || key == Key::Char(kEscChar)) break;
    }
    DrawHint(kHint);
  }

  void DrawBox() {
    screen_.Colour(kBoxFg, kBoxBg);
    const int rule_rows[] = {kTop, kFindRow + 1, kHintRow - 1, kBottom};
    const std::string rules[] = {Rule('\xC9', '\xBB'), Rule('\xCC', '\xB9'), Rule('\xCC', '\xB9'),
                                 Rule('\xC8', '\xBC')};
    for (int i = 0; i < 4; ++i) {
      screen_.Locate(rule_rows[i], kLeft);
      screen_.Print(rules[i]);
    }
    for (int row = kTop + 1; row < kBottom; ++row) {
      if (std::find(std::begin(rule_rows), std::end(rule_rows), row) != std::end(rule_rows)) {
        continue;
      }
      screen_.Locate(row, kLeft);
      screen_.Print('\xBA' + std::string(kInside, ' ') + '\xBA');
    }
    DrawHint(kHint);
  }

  void DrawHint(std::string_view hint) {
    screen_.ShowCursor(false);
    screen_.Colour(kBlack, kBoxBg);
    screen_.Locate(kHintRow, kLeft + 1);
    const std::size_t margin = (kInside - hint.size()) / 2;
    screen_.Print(Padded(std::string(margin, ' ') + std::string(hint), kInside));
  }

  void DrawList() {
    for (int line = 0; line < kLines; ++line) {
      const int i = top_ + line;
      std::string text;
      if (i <= Last()) {
        text = LineOf(entries_[shown_[static_cast<std::size_t>(i)]]);
      } else if (line == 0) {
        text = entries_.empty() ? "  The address book is empty" : "  No address matches";
      }
      if (i == choice_ && i <= Last()) {
        screen_.Colour(kBoxBg, kBlack);
      } else {
        screen_.Colour(kBoxFg, kBoxBg);
      }
      screen_.Locate(kFirstLine + line, kLeft + 1);
      screen_.Print(Padded(text, kInside));
    }
  }

  // The text looked for, the cursor after it.
  void DrawFind() {
    screen_.Colour(kBlack, kBoxBg);
    screen_.Locate(kFindRow, kLeft + 1);
    screen_.Print(Padded(std::string(kFindLabel) + text_, kInside));
    screen_.Locate(kFindRow, kLeft + 1 + static_cast<int>(kFindLabel.size() + text_.size()));
    screen_.ShowCursor(true);
  }

  Program& p_;
  Screen& screen_;
  std::string text_;
  std::vector<BookEntry> entries_;
  std::vector<std::size_t> shown_;  // entries_ that match the text
  int choice_ = 0;                  // the highlighted one of shown_
  int top_ = 0;                     // the first of shown_ in view
  bool told_ = false;               // the hint says an entry is not for the form
};

}  // namespace

std::optional<BookAddress> PickAddress(Program& p, std::string_view text) {
  Machine& m = p.m;
  Screen& screen = m.screen();
  const CursorPlace place = CursorPlace::Note(screen);
  const CursorShape shape = screen.GetCursorShape();
  const std::uint8_t attr = screen.CurrentAttribute();
  // A buffer of its own: F1 in the list saves and restores the screen in ScreenBuffer.
  std::array<std::uint16_t, kRows * kCols> saved{};
  ScrnSave(m, 1, 1, kRows, kCols, saved, 0);

  const std::optional<BookAddress> picked = PickList(p, text).Run();

  ScrnRest(m, 1, 1, kRows, kCols, saved, 0);
  screen.Colour((attr & 0x0F) | (attr & 0x80 ? kBlink : 0), (attr >> 4) & 7);
  screen.SetCursorShape(shape.start, shape.end);
  place.PutBack(screen);
  return picked;
}

}  // namespace lablox
