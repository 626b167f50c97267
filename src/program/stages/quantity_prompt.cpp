#include "program/stages/quantity_prompt.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "program/entry/edit_number.h"
#include "program/screen/colour_numbers.h"
#include "program/screen/layout.h"
#include "program/screen/panel.h"

namespace lablox {

namespace {

// The quantity's field; the number read is shown again from the cell before it, where its
// sign goes.
constexpr ScreenPlace kQuantityField{10, 62};

// A number as the prompt shows it: a blank or a minus sign, the digits, a blank.
std::string NumberText(double value) {
  char digits[32];
  const double magnitude = std::fabs(value);
  if (magnitude == std::floor(magnitude) && magnitude < 1e15) {
    std::snprintf(digits, sizeof digits, "%.0f", magnitude);
  } else {
    std::snprintf(digits, sizeof digits, "%.7g", magnitude);
  }
  return (value < 0 ? "-" : " ") + std::string(digits) + " ";
}

}  // namespace

bool AskQuantity(Program& p) {
  Screen& screen = p.m.screen();
  WipePanelDown(p.m, 112);
  screen.Colour(kBlack, kLightGrey);
  screen.Locate(8, 17);
  screen.Print(p.s.PrintJobTitle, true);
  screen.Locate(10, 18);
  screen.Print(std::string(50, ' '), true);
  screen.Locate(13, 18);
  screen.Print(std::string(50, ' '), true);
  screen.Locate(10, 17);
  screen.ShowCursor(false);
  screen.Print("How many labels do you want to print? (1-99)", true);

  for (;;) {
    if (p.s.SoundOn) p.m.speaker().Sound(2500, 0.5);
    p.m.FlushKeys();
    p.s.LabelsPrinted = 0;
    FieldOptions quantity{.FieldWidth = 2, .DecimalPlaces = 0};
    p.s.FieldRow = kQuantityField.row;
    p.s.FieldCol = kQuantityField.col;
    screen.Locate(kQuantityField.row, kQuantityField.col);
    const EditExit exit = EditNumber(p, p.s.LabelQuantity, quantity);
    // The number read stays on the screen, also when it is asked again.
    screen.Locate(kQuantityField.row, kQuantityField.col - 1);
    screen.Colour(kRed, kLightGrey);
    screen.Print(NumberText(p.s.LabelQuantity), true);
    if (exit == EditExit::kBack) continue;
    if (exit == EditExit::kEsc) return false;
    if (p.s.LabelQuantity < 1 || p.s.LabelQuantity > 99) continue;
    break;
  }
  p.s.TextFg = 0;
  p.s.TextBg = 7;
  screen.Colour(kBlack, kLightGrey);
  return true;
}

}  // namespace lablox
