#include "program/entry/edit_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "program/entry/field_editor.h"

namespace lablox {

namespace {

// Digits of a whole number held in a double, without a sign ("" for 0).
std::string WholeDigits(double whole) {
  if (whole == 0) return "";
  char digits[400];  // the largest double has 309 digits
  std::snprintf(digits, sizeof digits, "%.0f", whole);
  return digits;
}

// The field as it first shows for a value: the whole part truncated toward zero and
// right-justified in W cells, then the point and D decimals taken to the nearest D places.
// Decimals that round up into the next whole number carry into it (2.999 shows 3.00).
struct Shown {
  std::string text;
  int whole_digits = 0;
  bool at_least_one = false;  // the magnitude shown is 1 or more
};

std::optional<Shown> ShowValue(double value, int width, int places) {
  if (!std::isfinite(value)) return std::nullopt;
  double magnitude = std::fabs(value);
  // A double holds no more than 17 decimals worth showing; further places show 0.
  const int exact = std::min(places, 17);
  if (places > 0) {
    const double scale = std::pow(10.0, exact);
    // Halves go up; beyond 2^53 a double has no decimals left to round.
    if (magnitude * scale < 9007199254740992.0) {
      magnitude = std::floor(magnitude * scale + 0.5) / scale;
    }
  }
  const double whole = std::trunc(magnitude);
  std::string text = WholeDigits(whole);
  Shown shown;
  shown.whole_digits = static_cast<int>(text.size());
  shown.at_least_one = magnitude >= 1;
  if (value < 0) text.insert(text.begin(), '-');
  if (static_cast<int>(text.size()) > width) return std::nullopt;
  shown.text = std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
  if (places > 0) {
    std::string fraction(static_cast<std::size_t>(places), '0');
    double rest = std::round((magnitude - whole) * std::pow(10.0, exact));
    // The decimals as an integer, written from the right with their leading zeros.
    for (int i = exact - 1; i >= 0 && rest >= 1; --i) {
      const double digit = std::fmod(rest, 10.0);
      fraction[static_cast<std::size_t>(i)] = static_cast<char>('0' + static_cast<int>(digit));
      rest = std::floor(rest / 10.0);
    }
    shown.text += "." + fraction;
  }
  return shown;
}

class NumberEditor final : public FieldEditor {
 public:
  NumberEditor(Program& p, double& value, FieldOptions& field)
      : FieldEditor(p), options_(field), value_(value) {}

 private:
  // The start, run again in full by Alt+C. False when the value does not fit the field.
  bool Start() override {
    if (options_.FieldWidth == 0) options_.FieldWidth = 1;
    width_ = options_.FieldWidth;
    places_ = std::max(options_.DecimalPlaces, 0);
    const std::optional<Shown> shown = ShowValue(value_, width_, places_);
    if (!shown) {
      exit_ = EditExit::kForward;
      return false;
    }
    cells_ = shown->text;
    SelectFieldColours();
    exit_ = EditExit::kForward;
    right_to_left_ = true;
    pos_ = width_;
    if (shown->at_least_one) {
      right_to_left_ = false;
      pos_ = width_ - shown->whole_digits + 1;
    }
    ToFirstCell();
    screen_.Print(cells_);
    MoveTo(pos_);
    screen_.ShowCursor(true);
    return true;
  }

  // Beyond the last cell the edit ends; the cursor never rests on the point.
  bool AtPoll() override {
    if (pos_ > CellCount()) return true;
    if (Cell(pos_) == '.') MoveTo(pos_ + 1);
    return false;
  }

  Outcome Handle(const Key& key) override {
    if (key.IsExtended()) {
      switch (key.scan) {
        case scan::kShiftTab:
        case scan::kUp:
          exit_ = EditExit::kBack;
          return Outcome::kEnd;
        case scan::kAltC:
          ToFirstCell();
          value_ = 0;
          Start();
          return Outcome::kGoOn;
        case scan::kLeft:
          Left();
          return Outcome::kGoOn;
        case scan::kRight:
          right_to_left_ = false;
          MoveTo(pos_ + 1);
          return Outcome::kGoOn;
        case scan::kDown:
          return Outcome::kEnd;
        case scan::kDel:
          Blank();
          return Outcome::kGoOn;
        default:
          return Outcome::kGoOn;
      }
    }
    switch (key.ch) {
      case kBackspaceChar:
        Left();
        return Outcome::kGoOn;
      case kTabChar:
      case kEnterChar:
        return Outcome::kEnd;
      case kEscChar:
        exit_ = EditExit::kEsc;
        return Outcome::kEnd;
      case '-':
        if (cells_.find('-') == std::string::npos && (pos_ == 1 || Cell(pos_ - 1) == ' ')) {
          Type('-');
        }
        return Outcome::kGoOn;
      case '.':
        if (places_ > 0 && right_to_left_) {
          right_to_left_ = false;
          MoveTo(pos_ + 2);
        }
        return Outcome::kGoOn;
      case ' ':
        Blank();
        return Outcome::kGoOn;
      default:
        if (key.ch >= '0' && key.ch <= '9') Type(static_cast<char>(key.ch));
        return Outcome::kGoOn;
    }
  }

  // The cursor goes left over digits and the sign, onto the blank before the number at most.
  void Left() {
    right_to_left_ = false;
    if (Cell(pos_) == ' ') return;
    if (pos_ > 1) MoveTo(pos_ - 1);
    if (pos_ == width_ + 1) MoveTo(pos_ - 1);
  }

  // Blanks come off the front of the number only.
  void Blank() {
    if (pos_ != 1 && Cell(pos_ - 1) != ' ') return;
    SetCell(pos_, ' ');
    screen_.Print(" ");
    right_to_left_ = false;
    MoveTo(pos_ + 1);
  }

  void Type(char k) {
    screen_.Print(std::string(1, k));
    if (!right_to_left_) {
      SetCell(pos_, k);
      ++pos_;
      return;
    }
    // Calculator entry: the whole part moves one cell left and k enters on the right.
    for (int i = 1; i < width_; ++i) SetCell(i, Cell(i + 1));
    SetCell(width_, k);
    ToFirstCell();
    screen_.Print(Cells(1, width_ - 1));
    if (Cell(1) != ' ') {
      right_to_left_ = false;
      MoveTo(pos_ + 1);
    }
  }

  void End() override {
    value_ = ReadFieldNumber(cells_);
    LeaveField();
  }

  FieldOptions& options_;
  double& value_;
  int width_ = 1;
  int places_ = 0;
  bool right_to_left_ = true;
};

}  // namespace

double ReadFieldNumber(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  std::string number;
  if (i < field.size() && field[i] == '-') {
    number += '-';
    ++i;
  }
  auto digits = [&] {
    std::string run;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') run += field[i++];
    return run;
  };
  const std::string whole = digits();
  std::string fraction;
  if (i < field.size() && field[i] == '.') {
    ++i;
    fraction = digits();
  }
  if (whole.empty() && fraction.empty()) return 0;
  number += (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction);
  double value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value == 0 ? 0.0 : value;  // no negative zero
}

EditExit EditNumber(Program& p, double& value, FieldOptions& field) {
  return NumberEditor(p, value, field).Run();
}

}  // namespace lablox
