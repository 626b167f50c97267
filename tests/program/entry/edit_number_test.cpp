// The numeric entry editor: calculator entry, overwrite entry, the point, and every exit.
#include "program/entry/edit_number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_pc.h"
#include "support/key_script.h"

namespace lablox::test {
namespace {

constexpr int kRow = 10;
constexpr int kCol = 62;
// Differs from the exits in the table: 0 forward, 1 back, 2 Esc.
constexpr int kStillEditing = -1;

// When the editor is left waiting, the value comes from a second run and the other members from
// the first.
struct Outcome {
  std::string shown;  // the field's cells on the screen
  int exit = kStillEditing;
  double value = 0;
  int cell = 0;  // the cursor's cell in the field, from 1
};

// Runs the editor on the quantity prompt's place. When the keys run out before the edit
// ends, the outcome is the editor waiting: the value is what Enter would then give.
Outcome Edit(double value, int width, int places, const Script& keys, bool then_enter = false) {
  HeadlessPc pc;
  // Not const, because EditNumber may write a corrected width into it.
  FieldOptions field{.FieldWidth = width, .DecimalPlaces = places};
  pc.program.s.TextFg = 0;
  pc.program.s.TextBg = 7;
  pc.machine.screen().Locate(kRow, kCol);
  pc.Keys(keys);
  if (then_enter) pc.Keys({kEnter});
  Outcome out;
  bool ended = true;
  EditExit exit = EditExit::kForward;
  try {
    exit = EditNumber(pc.program, value, field);
  } catch (const ScriptEnded&) {
    ended = false;
  }
  // The decimals add their own cells and one for the point: width 3 with 2 places is 3 + 3 = 6
  // cells. A width of 0 counts as 1, as the editor takes it.
  const int cells = std::max(width, 1) + (places > 0 ? places + 1 : 0);
  out.shown = pc.Text(kRow, kCol, cells);
  // With width 3 and 2 places, cells 1 to 3 are the whole part, 4 is the point, and 5 and 6 are
  // the decimals. A cell one past the field means that the last cell was filled or left to the
  // right.
  out.cell = pc.machine.screen().CursorCol() - kCol + 1;
  if (ended) {
    out.exit = static_cast<int>(exit);
    out.value = value;
  } else {
    // The second run ends because of the added Enter, so the recursion goes one step deep. Only
    // its value is used.
    out.value = Edit(value, width, places, keys, true).value;
  }
  return out;
}

struct Case {
  const char* name;
  double value;
  int width;
  int places;
  Script keys;
  std::string shown;
  int exit;
  double result;
  int cell;
};

// A value of 0 starts calculator entry, where digits come in at the right: "1" shows " 1", then
// "2" pushes it left to "12", and the full whole part ends the edit. Any other value that shows a
// digit starts in overwrite entry on its first digit, so typing "3" over " 7" gives " 3" and ends
// at once, the last cell being filled.
TEST(EditNumber, TableOfEditingCases) {
  // With places, the point moves calculator entry on to the decimals: in "5.25" the 5 lands in
  // cell 3, the point jumps to cell 5, and 2 and 5 fill cells 5 and 6, which ends the edit on cell
  // 7. Without places a fraction is cut, so -12.7 shows "-12"; with places it is rounded, so 2.999
  // shows "3.00".
  const Case cases[] = {
      {"zero shows blanks, cursor on the last cell", 0, 2, 0, {}, "  ", kStillEditing, 0, 2},
      {"one digit enters on the right", 0, 2, 0, T("1"), " 1", kStillEditing, 1, 2},
      {"a full whole part ends the edit", 0, 2, 0, T("12"), "12", 0, 12, 3},
      {"digit and Enter", 0, 2, 0, T("5") + kEnter, " 5", 0, 5, 2},
      {"a value starts on its first digit", 7, 2, 0, {}, " 7", kStillEditing, 7, 2},
      {"overwriting it ends the edit", 7, 2, 0, T("3"), " 3", 0, 3, 3},
      {"Left onto the blank, no further", 7, 2, 0, Script{kLeft, kLeft}, " 7", kStillEditing, 7, 1},
      {"a digit in front", 7, 2, 0, Script{kLeft} + T("1"), "17", kStillEditing, 17, 2},
      {"Backspace moves like Left", 7, 2, 0, Script{kBackspace} + T("4"), "47", kStillEditing, 47,
       2},
      {"Del on the first digit blanks it", 12, 2, 0, Script{kDel}, " 2", kStillEditing, 2, 2},
      {"Space blanks like Del", 12, 2, 0, T(" "), " 2", kStillEditing, 2, 2},
      {"Del after a digit is ignored", 12, 2, 0, Script{kRight, kDel}, "12", kStillEditing, 12, 2},
      {"minus in front", 7, 2, 0, Script{kLeft} + T("-"), "-7", kStillEditing, -7, 2},
      {"a second minus is ignored", 7, 3, 0,
       Script{kLeft, kLeft} + T("-") + T("-") + kLeft + T("-"), " -7", kStillEditing, -7, 2},
      {"minus then a digit from the right", 0, 2, 0, T("-5"), "-5", 0, -5, 3},
      {"a minus inside the number is ignored", 12, 3, 0, Script{kRight} + T("-"), " 12",
       kStillEditing, 12, 3},
      {"letters and a point without places are dropped", 0, 2, 0, T("a.x"), "  ", kStillEditing, 0,
       2},
      {"Right on the last cell ends forward", 12, 2, 0, Script{kRight, kRight}, "12", 0, 12, 3},
      {"Up ends back", 12, 2, 0, Script{kUp}, "12", 1, 12, 1},
      {"Shift+Tab ends back with the number read", 0, 2, 0, T("4") + kShiftTab, " 4", 1, 4, 2},
      {"Esc ends with the number read", 12, 2, 0, Script{kDel, kEsc}, " 2", 2, 2, 2},
      {"Down and Tab end forward", 5, 2, 0, Script{kDown}, " 5", 0, 5, 2},
      {"Tab ends forward", 0, 2, 0, T("3") + kTab, " 3", 0, 3, 2},
      {"Alt+C empties and restarts calculator entry", 12, 2, 0, Script{kAltC} + T("4"), " 4",
       kStillEditing, 4, 2},
      {"unknown extended keys are ignored", 7, 2, 0, Script{kHome, kEnd, F(3)}, " 7", kStillEditing,
       7, 2},
      {"control characters are ignored", 7, 2, 0, T("\x01\x1F"), " 7", kStillEditing, 7, 2},
      {"a negative value starts on its first digit", -12.7, 3, 0, {}, "-12", kStillEditing, -12, 2},
      {"a lone minus for a small negative value", -0.5, 2, 0, {}, " -", kStillEditing, 0, 2},
      {"a fraction shows no whole part", 0.25, 2, 0, {}, "  ", kStillEditing, 0, 2},
      {"decimals: the cursor starts on the whole part",
       3.14159,
       3,
       2,
       {},
       "  3.14",
       kStillEditing,
       3.14,
       3},
      {"Right jumps over the point", 3.14159, 3, 2, Script{kRight}, "  3.14", kStillEditing, 3.14,
       5},
      {"Left jumps back over the point", 3.14159, 3, 2, Script{kRight, kLeft}, "  3.14",
       kStillEditing, 3.14, 3},
      {"the point ends calculator entry", 0, 3, 2, T("5.25"), "  5.25", 0, 5.25, 7},
      {"typing the decimals in overwrite", 3.05, 3, 2, Script{kRight} + T("5"), "  3.55",
       kStillEditing, 3.55, 6},
      {"the point in overwrite entry is ignored", 3, 3, 2, T(".") + T("4"), "  4.00", kStillEditing,
       4, 5},
      {"decimals round up into the whole part", 2.999, 3, 2, {}, "  3.00", kStillEditing, 3, 3},
      {"a width of 1 fills at once", 0, 1, 0, T("8"), "8", 0, 8, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome out = Edit(c.value, c.width, c.places, c.keys);
    EXPECT_EQ(out.shown, c.shown);
    EXPECT_EQ(out.exit, c.exit);
    // The value is read back from the field even when no key changed it: 3.14159 shown with two
    // places comes back as 3.14.
    EXPECT_DOUBLE_EQ(out.value, c.result);
    EXPECT_EQ(out.cell, c.cell);
  }
}

TEST(EditNumber, DrawsInTheFieldColoursAndLeavesSevenOnZeroHidden) {
  HeadlessPc pc;
  State& s = pc.program.s;
  FieldOptions field{.FieldWidth = 2, .DecimalPlaces = 0};
  s.TextFg = 0;
  s.TextBg = 7;
  Screen& screen = pc.machine.screen();
  // A shape the test can recognise afterwards. Unlike the line editor, this one keeps the shape it
  // finds.
  screen.SetCursorShape(0, 7);
  screen.Locate(kRow, kCol);
  screen.ShowCursor(false);
  // The cursor is hidden again by the time the editor returns, so whether it was shown can only be
  // learned from the frames in between.
  bool shown_while_editing = false;
  pc.backend.OnFrame([&](const Screen& sc) { shown_while_editing |= sc.CursorShown(); });
  double value = 0;
  // No Enter is needed: the second digit fills the field and ends the edit.
  pc.Keys({Key::Char('4'), Key::Char('2')});
  EditNumber(pc.program, value, field);
  EXPECT_EQ(value, 42);
  EXPECT_TRUE(shown_while_editing);
  EXPECT_EQ(pc.Attr(kRow, kCol), Attribute(0, 7));
  EXPECT_EQ(pc.Attr(kRow, kCol + 1), Attribute(0, 7));
  EXPECT_EQ(screen.CurrentAttribute(), Attribute(7, 0));
  EXPECT_FALSE(screen.CursorShown());
  EXPECT_EQ(screen.GetCursorShape(), (CursorShape{0, 7}));  // the shape it found
}

TEST(EditNumber, BlackOnBlackBecomesSevenOnBlackForGood) {
  HeadlessPc pc;
  State& s = pc.program.s;
  FieldOptions field{.FieldWidth = 2};
  s.TextFg = 0;
  s.TextBg = 0;
  pc.machine.screen().Locate(kRow, kCol);
  double value = 5;
  pc.Keys({kEnter});
  EditNumber(pc.program, value, field);
  // The state itself keeps the new colour after the call.
  EXPECT_EQ(s.TextFg, 7);
  // The second cell, because the 5 stands at the right of a two-cell field.
  EXPECT_EQ(pc.Attr(kRow, kCol + 1), Attribute(7, 0));
}

TEST(EditNumber, AValueWiderThanTheFieldIsNotEdited) {
  // The minus takes a cell too, so -12 needs three. The last two values are infinity and
  // not-a-number, which have no digits to show.
  for (double wide : {123.0, -12.0, -1e300, 1.0 / 0.0, 0.0 / 0.0}) {
    HeadlessPc pc;
    FieldOptions field{.FieldWidth = 2};
    Screen& screen = pc.machine.screen();
    // These colours must still be set at the end: here the width is checked before any colour is
    // chosen, while the line editor sets its field colours even for a text it refuses.
    screen.Colour(14, 4);
    screen.Locate(kRow, kCol);
    const std::uint64_t generation = screen.Generation();
    pc.Keys({Key::Char('9')});  // never read
    double value = wide;
    EXPECT_EQ(EditNumber(pc.program, value, field), EditExit::kForward);
    // Not-a-number is unequal to itself, so a plain comparison would fail even with the value
    // untouched.
    if (std::isnan(wide)) {
      EXPECT_TRUE(std::isnan(value));
    } else {
      EXPECT_EQ(value, wide);
    }
    EXPECT_EQ(screen.Generation(), generation);  // nothing drawn, the cursor not moved
    EXPECT_EQ(screen.CurrentAttribute(), Attribute(14, 4));
    EXPECT_FALSE(pc.backend.ScriptDone());  // no key was read
  }
}

TEST(EditNumber, AWidthOfZeroIsTakenAsOne) {
  HeadlessPc pc;
  FieldOptions field{.FieldWidth = 0};
  pc.machine.screen().Locate(kRow, kCol);
  double value = 0;
  pc.Keys({Key::Char('6')});
  EditNumber(pc.program, value, field);
  // The correction is written into the caller's options, not kept inside the editor.
  EXPECT_EQ(field.FieldWidth, 1);
  EXPECT_EQ(value, 6);
  // The cell after the single digit stays blank, so only one cell was used.
  EXPECT_EQ(pc.Text(kRow, kCol, 2), "6 ");
}

TEST(EditNumber, AltCSetsTheValueToZeroAtOnce) {
  // The caller's value is 0 as soon as the field is emptied, before the edit ends.
  HeadlessPc pc;
  FieldOptions field{.FieldWidth = 2};
  pc.machine.screen().Locate(kRow, kCol);
  double value = 12;
  // Starts at -1 so that a 0 found later must have come from the action.
  double seen_in_action = -1;
  // The action runs inside EditNumber and reads the caller's variable through the reference, which
  // shows its value in the middle of the edit.
  pc.machine.keyboard().Bind(6, [&] { seen_in_action = value; });
  pc.Keys({Key::Extended(scan::kAltC), F(6), kEnter});
  EditNumber(pc.program, value, field);
  EXPECT_EQ(seen_in_action, 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(pc.Text(kRow, kCol, 2), "  ");
}

TEST(EditNumber, NoKeySoundsATone) {
  HeadlessPc pc;
  FieldOptions field{.FieldWidth = 2};
  pc.machine.screen().Locate(kRow, kCol);
  double value = 12;
  // Each key but the last two meets a 12 that starts with the cursor on its first digit. The
  // letter and the point are dropped, Right moves to the "2", and there Space and the minus are
  // ignored because a digit stands before them. Refused keys are silent here, unlike in the Zip
  // field.
  pc.Keys({Key::Char('a'), Key::Char('.'), Key::Extended(scan::kRight), Key::Char(' '),
           Key::Char('-'), kEnter});
  EditNumber(pc.program, value, field);
  EXPECT_TRUE(pc.tones.tones().empty());
  EXPECT_EQ(value, 12);
}

TEST(EditNumber, AFunctionKeyActionRunsBetweenKeysAndTheEditGoesOn) {
  HeadlessPc pc;
  State& s = pc.program.s;
  FieldOptions field{.FieldWidth = 2};
  s.TextFg = 0;
  s.TextBg = 7;
  Screen& screen = pc.machine.screen();
  screen.Locate(kRow, kCol);
  // An action that draws elsewhere in its own colours, putting the cursor back as found.
  pc.machine.keyboard().Bind(5, [&] {
    // Saved and put back by the action, since the editor goes on from the cursor's place; the
    // colours 7 on 6 are left set.
    const int row = screen.CursorRow();
    const int col = screen.CursorCol();
    screen.Locate(24, 10);
    screen.Colour(7, 6);
    screen.Print("Sound Off");
    screen.Locate(row, col);
  });
  double value = 0;
  pc.Keys({Key::Char('1'), F(5), Key::Char('2')});
  EditNumber(pc.program, value, field);
  EXPECT_EQ(value, 12);
  EXPECT_EQ(pc.Text(24, 10, 9), "Sound Off");
  // The "2" pushes the "1" into this cell, so it was drawn after the action had changed the
  // colours.
  EXPECT_EQ(pc.Attr(kRow, kCol), Attribute(0, 7));  // drawn after the action, field colours
}

TEST(ReadFieldNumber, ReadsWhatTheFieldShows) {
  // Reading skips the spaces in front and stops at the first character that cannot continue the
  // number: "12 4" gives 12, "1-" gives 1, and "- 5" gives 0 because a space follows the minus. A
  // field without digits is 0.
  const std::pair<const char*, double> cases[] = {
      {"  ", 0}, {" 5", 5},     {"-5", -5},      {"  5.25", 5.25}, {"1-", 1},
      {" -", 0}, {"- 5", 0},    {"   .50", 0.5}, {"12 4", 12},     {"-0", 0},
      {"3.", 3}, {"-.5", -0.5}, {"007", 7},      {"", 0},
  };
  for (auto [field, value] : cases) {
    EXPECT_DOUBLE_EQ(ReadFieldNumber(field), value) << '"' << field << '"';
  }
  // Needs its own check, because -0.0 and 0.0 compare as equal in the loop above.
  EXPECT_FALSE(std::signbit(ReadFieldNumber("-0")));
}

}  // namespace
}  // namespace lablox::test
