// The line editor: every key, both modes, the word moves, the failure cases and what the
// editor draws.
#include "program/entry/edit_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/screen/screen_blocks.h"
#include "support/headless_pc.h"
#include "support/key_script.h"

namespace lablox::test {
namespace {

constexpr int kRow = 8;
constexpr int kCol = 31;
// Lies outside the exits the table expects, which are 0 for forward, 1 for back and 2 for Esc, so
// it can stand for keys that ran out first.
constexpr int kStillEditing = -1;

// The defaults describe the Name field; the other fields below override only what differs.
struct Field {
  int width = 26;
  bool upper = false;
  bool digits = false;
};

// Call this before EditLine: the options carry no position, so the editor takes the field's first
// cell from where the cursor stands. The colours 0 on 6 are what later tests look for in the drawn
// cells.
FieldOptions Prepare(HeadlessPc& pc, const Field& f) {
  State& s = pc.program.s;
  s.TextFg = 0;
  s.TextBg = 6;
  pc.machine.screen().Locate(kRow, kCol);
  return {.FieldWidth = f.width, .ForceUpper = f.upper, .DigitsOnly = f.digits};
}

// In a waiting outcome the members come from two runs: everything but the text describes the
// editor as it stood when the keys ran out.
struct Outcome {
  std::string shown;  // the field's cells on the screen
  std::string text;
  int exit = kStillEditing;
  int cell = 0;  // the cursor's cell in the field, from 1
  bool insert = false;
};

// Runs the editor on the Name field's place. When the keys run out before the edit ends,
// the outcome is the editor waiting: the text is what Enter would then give back.
Outcome Edit(const std::string& start, const Field& f, const Script& keys,
             bool then_enter = false) {
  // Each run has its own PC, so no mode, cursor position or unread key passes from one case to
  // another.
  HeadlessPc pc;
  const FieldOptions field = Prepare(pc, f);
  pc.Keys(keys);
  if (then_enter) pc.Keys({kEnter});
  // A copy, because EditLine changes the string it is given and the second run below needs the
  // original start.
  std::string text = start;
  Outcome out;
  bool ended = true;
  EditExit exit = EditExit::kForward;
  // The script throws when the editor asks for a key and none is left. That is how a test stops an
  // edit halfway and still looks at the screen.
  try {
    exit = EditLine(pc.program, text, field);
  } catch (const ScriptEnded&) {
    ended = false;
  }
  const Screen& screen = pc.machine.screen();
  out.shown = pc.Text(kRow, kCol, f.width);
  // Counts from 1: a cursor in column 33 is on cell 33 - 31 + 1 = 3. The result can be one more
  // than the width, as when a full field of five ends with the cursor on cell 6.
  out.cell = screen.CursorCol() - kCol + 1;
  // The editor reports no mode, so insert mode is told by its full-height cursor. This holds for
  // the colour display only; a monochrome one has other shapes.
  out.insert = screen.GetCursorShape() == CursorShape{0, 7};
  if (ended) {
    out.exit = static_cast<int>(exit);
    out.text = text;
  } else {
    // Plays the same keys again with Enter added and takes only the text. The recursion stops
    // after one step because Enter makes the editor return, which sets ended.
    out.text = Edit(start, f, keys, true).text;
  }
  return out;
}

// Note that resize also cuts: a text longer than the width loses its end instead of failing. The
// width must not be negative, since the cast would turn it into a huge size.
std::string Padded(std::string_view text, int width = 26) {
  std::string s(text);
  s.resize(static_cast<std::size_t>(width), ' ');
  return s;
}

// One row of the table. The text is what the editor gives back, while cell and insert describe the
// cursor at the moment the edit ended or the keys ran out.
struct Case {
  const char* name;
  std::string start;
  Field field;
  Script keys;
  std::string text;
  int exit;
  int cell;
  bool insert;
};

constexpr Field kName{};
constexpr Field kFive{5};
// The values go by position: width, capitals, digits. The last two are both bool, so swapping
// those members of Field would still compile and quietly exchange the rules of State and Zip.
constexpr Field kState{2, true, false};
constexpr Field kZip{5, false, true};

// Cells count from 1, and the cursor may stand on blank cells beyond the text. In "ab", End goes
// to cell 3 and Right to cell 4; a "c" typed there gives "ab c", the skipped cell becoming a
// space, with the cursor on 5. In a field of five holding "abcde" there is no cell after the text,
// so End leaves forward with the cursor on cell 6.
TEST(EditLine, TableOfEditingCases) {
  // Two traces for the modes. Overwriting: "Jo" on "Smith" replaces cells 1 and 2, giving "Joith"
  // with the cursor on 3. Inserting: "xy" in front of "abc" in five cells gives "xyabc"; the text
  // now fills the field, so the edit ends although the cursor is only on cell 3. Insert mode needs
  // a character under the cursor and room for one more, which is why Ins is refused after the text
  // or in a full field.
  const Case cases[] = {
      {"an empty field waits on its first cell", "", kName, {}, "", kStillEditing, 1, false},
      {"Enter on an empty field", "", kName, {kEnter}, "", 0, 1, false},
      {"typing overwrites from the first cell", "Smith", kName, T("Jo"), "Joith", kStillEditing, 3,
       false},
      {"State in capitals ends after the second letter", "", kState, T("ny"), "NY", 0, 3, false},
      {"capitals only for a to z", "", kState, T("\x82") + T("1"),
       "\x82"
       "1",
       0, 3, false},
      {"Zip refuses a letter and a space", "", kZip, T("a 1"), "1", kStillEditing, 2, false},
      {"five digits end the Zip", "", kZip, T("66666"), "66666", 0, 6, false},
      {"Left on the first cell leaves back", "ab", kName, T("x") + kHome + kLeft, "xb", 1, 1,
       false},
      {"Left elsewhere only moves", "ab", kName, Script{kEnd, kLeft}, "ab", kStillEditing, 2,
       false},
      {"Right off the last cell ends forward", "abcde", kFive,
       Script{kRight, kRight, kRight, kRight, kRight}, "abcde", 0, 6, false},
      {"End in a full field ends forward", "abcde", kFive, Script{kEnd}, "abcde", 0, 6, false},
      {"End goes after the text", "ab", kFive, Script{kEnd}, "ab", kStillEditing, 3, false},
      {"typing beyond the text pads with spaces", "ab", kFive, Script{kEnd, kRight} + T("c"),
       "ab c", kStillEditing, 5, false},
      {"Home goes to the first cell", "abc", kFive, Script{kEnd, kHome}, "abc", kStillEditing, 1,
       false},
      {"Down ends forward", "abc", kFive, Script{kRight, kDown}, "abc", 0, 2, false},
      {"Tab ends forward", "abc", kFive, Script{kTab}, "abc", 0, 1, false},
      {"Up ends back", "abc", kFive, Script{kRight, kUp}, "abc", 1, 2, false},
      {"Shift+Tab ends back", "abc", kFive, Script{kShiftTab}, "abc", 1, 1, false},
      {"Esc gives the edited text", "ab", kFive, Script{kEnd} + T("c") + kEsc, "abc", 2, 4, false},
      {"typed trailing spaces stay", "", kName, T("ab  ") + kEnter, "ab  ", 0, 5, false},
      {"a character of code 130 is typed", "", kName, T("\x82"), "\x82", kStillEditing, 2, false},
      {"Ins inside the text", "abd", kName, Script{kRight, kRight, kIns}, "abd", kStillEditing, 3,
       true},
      {"insert moves the tail right", "abd", kName, Script{kRight, kRight, kIns} + T("c"), "abcd",
       kStillEditing, 4, true},
      {"Ins again back to overwrite", "abd", kName, Script{kRight, kIns, kIns} + T("x"), "axd",
       kStillEditing, 3, false},
      {"Ins beyond the text stays overwrite", "ab", kFive, Script{kEnd, kIns}, "ab", kStillEditing,
       3, false},
      {"Ins in a full field stays overwrite", "abcde", kFive, Script{kIns} + T("x"), "xbcde",
       kStillEditing, 2, false},
      {"inserting until full ends forward", "abc", kFive, Script{kIns} + T("xy"), "xyabc", 0, 3,
       false},
      {"End in insert mode ends insert", "abc", kFive, Script{kIns, kEnd}, "abc", kStillEditing, 4,
       false},
      {"insert ends when Del leaves the cursor beyond the text", "ab", kFive,
       Script{kRight, kIns, kDel}, "a", kStillEditing, 2, false},
      {"Del closes up the text", "abcd", kName, Script{kRight, kDel}, "acd", kStillEditing, 2,
       false},
      {"Del on the last character", "abc", kName, Script{kEnd, kLeft, kDel}, "ab", kStillEditing, 3,
       false},
      {"Del beyond the text does nothing", "abc", kName, Script{kEnd, kDel}, "abc", kStillEditing,
       4, false},
      {"Backspace deletes the character before", "ab", kName, Script{kEnd, kBackspace}, "a",
       kStillEditing, 2, false},
      {"Backspace two after the text only moves", "ab", kName, Script{kEnd, kRight, kBackspace},
       "ab", kStillEditing, 3, false},
      {"Backspace on the first cell does nothing", "ab", kName, Script{kBackspace}, "ab",
       kStillEditing, 1, false},
      {"Ctrl+Left from inside a word to its start", "one two", kName,
       Script{kEnd, kLeft, kCtrlLeft}, "one two", kStillEditing, 5, false},
      {"Ctrl+Left from a word's start to the word before", "one two", kName,
       Script{kEnd, kLeft, kCtrlLeft, kCtrlLeft}, "one two", kStillEditing, 1, false},
      {"Ctrl+Left through blanks", "one   two", kName,
       Script{kRight, kRight, kRight, kRight, kRight, kCtrlLeft}, "one   two", kStillEditing, 1,
       false},
      {"Ctrl+Left on the first cell", "one", kName, Script{kCtrlLeft}, "one", kStillEditing, 1,
       false},
      {"Ctrl+Right to the next word", "one two", kName, Script{kCtrlRight}, "one two",
       kStillEditing, 5, false},
      {"Ctrl+Right in the last word stays", "one two", kName, Script{kCtrlRight, kCtrlRight},
       "one two", kStillEditing, 5, false},
      {"Ctrl+Right in trailing spaces stays", "ab  ", kName, Script{kRight, kRight, kCtrlRight},
       "ab  ", kStillEditing, 3, false},
      {"Ctrl+Right beyond the text stays", "ab", kName, Script{kEnd, kRight, kCtrlRight}, "ab",
       kStillEditing, 4, false},
      {"Ctrl+Right in a full last word", "ab cde", Field{6}, Script{kCtrlRight, kCtrlRight},
       "ab cde", kStillEditing, 4, false},
      {"Ctrl+End clears to the end of the text", "abcdef", kName,
       Script{kRight, kRight, kRight, kCtrlEnd}, "abc", kStillEditing, 4, false},
      {"cleared cells come back as spaces", "abcdef", kName,
       Script{kRight, kRight, kRight, kCtrlEnd, kRight, kRight} + T("x"), "abc  x", kStillEditing,
       7, false},
      {"Ctrl+End beyond the text does nothing", "abc", kName, Script{kEnd, kCtrlEnd}, "abc",
       kStillEditing, 4, false},
      {"Alt+C empties the field", "hello", kName, Script{kEnd, kAltC}, "", kStillEditing, 1, false},
      {"Alt+R brings the text back after Alt+C", "hello", kName, Script{kAltC} + T("xy") + kAltR,
       "hello", kStillEditing, 1, false},
      {"Alt+R ends insert mode", "hello", kName, Script{kIns} + T("x") + kAltR, "hello",
       kStillEditing, 1, false},
      {"unknown keys are ignored", "ab", kName,
       Script{F(3), Key::Extended(scan::kPgUp), Key::Char(1), Key::Char(31)}, "ab", kStillEditing,
       1, false},
      {"a width of 0 ends at once", "", Field{0}, {}, "", 0, 1, false},
  };
  for (const Case& c : cases) {
    // Adds the case's name to a failure message, since all cases fail on the same few lines.
    SCOPED_TRACE(c.name);
    const Outcome out = Edit(c.start, c.field, c.keys);
    EXPECT_EQ(out.text, c.text);
    EXPECT_EQ(out.exit, c.exit);
    // Checked for finished edits too: leaving with Down, Tab, Up or Esc does not move the cursor.
    EXPECT_EQ(out.cell, c.cell);
    EXPECT_EQ(out.insert, c.insert);
    // For a waiting editor, shown comes from the first run and the text from the second, so this
    // also proves that the screen matches what Enter would give back.
    if (c.exit == kStillEditing) {
      EXPECT_EQ(out.shown, Padded(c.text, c.field.width));
    }
  }
}

TEST(EditLine, DrawsTheFieldPaddedInTheFieldColoursWithTheUnderline) {
  HeadlessPc pc;
  const FieldOptions field = Prepare(pc, kName);
  // Hidden first, so that finding it shown later proves the editor turned it on.
  pc.machine.screen().ShowCursor(false);
  std::string text = "Ann";
  // With no keys in the script the editor draws the field and throws at its first read, so
  // everything checked below is the opening picture.
  EXPECT_THROW(EditLine(pc.program, text, field), ScriptEnded);
  const Screen& screen = pc.machine.screen();
  // Reads 27 cells, one more than the field has, to catch padding that runs too far.
  EXPECT_EQ(pc.Text(kRow, kCol, 27), Padded("Ann") + " ");
  EXPECT_TRUE(pc.AllAttr(kRow, kCol, kRow, kCol + 25, Attribute(0, 6)));
  EXPECT_EQ(pc.Attr(kRow, kCol + 26), 7);  // the cell after the field is not touched
  EXPECT_TRUE(screen.CursorShown());
  EXPECT_EQ(screen.CursorRow(), kRow);
  EXPECT_EQ(screen.CursorCol(), kCol);
  // The extra parentheses keep the macro from taking the comma inside the braces as the end of its
  // argument.
  EXPECT_EQ(screen.GetCursorShape(), (CursorShape{6, 7}));
}

TEST(EditLine, LeavesSevenOnZeroTheUnderlineAndTheCursorHidden) {
  HeadlessPc pc;
  const FieldOptions field = Prepare(pc, kName);
  // The "a" overwrites the "b", then Ins puts the cursor on "c" in insert mode. Leaving from
  // insert mode makes the shape check below count: the underline has to be put back on the way
  // out.
  pc.Keys({Key::Char('a'), kIns, kEnter});
  std::string text = "bc";
  EditLine(pc.program, text, field);
  const Screen& screen = pc.machine.screen();
  EXPECT_EQ(text, "ac");
  EXPECT_EQ(screen.CurrentAttribute(), Attribute(7, 0));
  EXPECT_FALSE(screen.CursorShown());
  EXPECT_EQ(screen.GetCursorShape(), (CursorShape{6, 7}));
  EXPECT_EQ(pc.Text(kRow, kCol, 3), "ac ");  // the field stays as last drawn
}

TEST(EditLine, AMonochromeDisplayHasItsOwnCursorShapes) {
  HeadlessPc pc(PcSetup{.monochrome = true, .command_tail = ""});
  const FieldOptions field = Prepare(pc, kName);
  std::vector<CursorShape> shapes;
  // Keeps a shape only when it differs from the one before, so many frames with the same cursor
  // make one entry. A shape is seen only if a frame is shown while it is set, which is why this
  // watches the frames instead of the end state.
  pc.backend.OnFrame([&](const Screen& s) {
    if (shapes.empty() || shapes.back() != s.GetCursorShape()) shapes.push_back(s.GetCursorShape());
  });
  // The first Ins turns insert mode on, the second turns it off; Enter then ends the edit with the
  // underline.
  pc.Keys({kIns, kIns, kEnter});
  std::string text = "abc";
  EditLine(pc.program, text, field);
  EXPECT_EQ(shapes, (std::vector<CursorShape>{{12, 13}, {0, 13}, {12, 13}}));
}

TEST(EditLine, BlackOnBlackBecomesSevenOnBlackForGood) {
  HeadlessPc pc;
  const FieldOptions field = Prepare(pc, kName);
  // Must come after Prepare, which sets 0 on 6 and would undo it.
  pc.program.s.TextFg = 0;
  pc.program.s.TextBg = 0;
  pc.Keys({kEnter});
  std::string text = "x";
  EditLine(pc.program, text, field);
  // The program's own state is changed, not just the drawing, so the new colour is still there
  // after the editor returns.
  EXPECT_EQ(pc.program.s.TextFg, 7);
  EXPECT_TRUE(pc.AllAttr(kRow, kCol, kRow, kCol + 25, Attribute(7, 0)));
}

TEST(EditLine, ATextLongerThanTheFieldIsNotEdited) {
  HeadlessPc pc;
  const FieldOptions field = Prepare(pc, kName);
  Screen& screen = pc.machine.screen();
  // Colours, shape and hidden cursor that the editor would not choose itself, so whatever it
  // changes can be seen below.
  screen.Colour(14, 4);
  screen.SetCursorShape(0, 7);
  screen.ShowCursor(false);
  // Taken after the setup calls, which may raise it themselves.
  const std::uint64_t generation = screen.Generation();
  pc.Keys({Key::Char('z')});  // never read
  std::string text(27, 'q');
  EXPECT_EQ(EditLine(pc.program, text, field), EditExit::kForward);
  EXPECT_EQ(text, std::string(27, 'q'));
  EXPECT_EQ(screen.Generation(), generation);  // nothing drawn, the cursor untouched
  // The field colours are set even though nothing is edited, and the 7 on 0 of a normal exit is
  // not. The generation stays the same all the while, so a change of colour alone does not count
  // in it.
  EXPECT_EQ(screen.CurrentAttribute(), Attribute(0, 6));
  EXPECT_EQ(screen.GetCursorShape(), (CursorShape{0, 7}));
  EXPECT_FALSE(screen.CursorShown());
  // The "z" is still waiting, so the editor returned without reading a key.
  EXPECT_FALSE(pc.backend.ScriptDone());
}

TEST(EditLine, TheRefusalTunePlaysWhateverTheSoundSettingAndTheEditorWaitsForIt) {
  // Both settings expect the same tones and the same delay: this tune does not ask SoundOn.
  for (bool sound : {true, false}) {
    HeadlessPc pc;
    const FieldOptions field = Prepare(pc, kZip);
    pc.program.s.SoundOn = sound;
    // Negative until the digit is seen, so only the first frame showing it sets the time.
    double typed_at = -1;
    pc.backend.OnFrame([&](const Screen& s) {
      if (typed_at < 0 && s.At(kRow, kCol).ch == '1') typed_at = pc.backend.Now();
    });
    // Zip refuses the "a", which starts the tune, then accepts the "1", whose arrival on the
    // screen is timed.
    pc.Keys({Key::Char('a'), Key::Char('1'), kEnter});
    std::string text;
    EditLine(pc.program, text, field);
    EXPECT_EQ(text, "1");
    const std::vector<Tone>& tones = pc.tones.tones();
    ASSERT_EQ(tones.size(), 4u);  // E and C of octave 3, each note and its rest
    EXPECT_NEAR(tones[0].frequency, 659.26, 0.01);
    EXPECT_NEAR(tones[2].frequency, 523.25, 0.01);
    EXPECT_EQ(tones[1].frequency, 0);
    EXPECT_EQ(tones[3].frequency, 0);
    // Each note takes 0.109375 + 0.015625 = 0.125 seconds with its rest, sounding for seven
    // eighths of it.
    EXPECT_NEAR(tones[0].duration, 0.109375, 1e-9);
    EXPECT_NEAR(tones[1].duration, 0.015625, 1e-9);
    // Two notes of 0.125 seconds make 0.25, so the digit may not appear before the tune is over.
    // The tiny allowance is for rounding.
    EXPECT_GE(typed_at, 0.25 - 1e-9);
  }
}

TEST(EditLine, KnownKeysThatDoNotApplyAreSilent) {
  HeadlessPc pc;
  const FieldOptions field = Prepare(pc, kFive);
  // The order matters. The first three keys find the cursor on cell 1, where they have nothing to
  // do. End then puts it on cell 3, after "ab", so that Del, Ctrl+End, Ins and Ctrl+Right have
  // nothing to act on; before End, Del would have removed the "a".
  pc.Keys({kBackspace, kHome, kCtrlLeft, kEnd, kDel, kCtrlEnd, kIns, kCtrlRight, F(3), Key::Char(1),
           kEnter});
  std::string text = "ab";
  EditLine(pc.program, text, field);
  EXPECT_EQ(text, "ab");
  EXPECT_TRUE(pc.tones.tones().empty());
}

// Which cells of the field each key draws: an action first marks the field's cells with
// attribute 0x11, the key then redraws some of them in the field colours.
std::string Redrawn(const std::string& start, const Script& before, Key key) {
  HeadlessPc pc;
  const FieldOptions field = Prepare(pc, kName);
  // Attribute 0x11 differs from the field colours, so a cell that keeps it was not drawn again.
  pc.machine.keyboard().Bind(9, [&] { PaintBox(pc.machine, kRow, kCol, kRow, kCol + 25, 0x11); });
  pc.Keys(before);
  // The marking key comes after the preparing keys, so only the drawing of the last key can wipe
  // out marks.
  pc.Keys({F(9), key});
  std::string text = start;
  // The throw comes when the editor asks for the key after the tested one, by which time that
  // key's drawing is done.
  EXPECT_THROW(EditLine(pc.program, text, field), ScriptEnded);
  std::string marks;
  for (int c = kCol; c < kCol + 26; ++c) marks += pc.Attr(kRow, c) == 0x11 ? '.' : '#';
  return marks;
}

TEST(EditLine, RedrawsOnlyTheCellsThatChange) {
  const std::string none(26, '.');
  const std::string all(26, '#');
  // Cells 3 to 7 of "abcdef", where the key's changes lie.
  EXPECT_EQ(Redrawn("abcdef", {kRight, kRight}, Key::Char('X')),
            ".."
            "#" +
                none.substr(3));
  // Inserting makes "abXcdef", seven characters, so everything from cell 3 to cell 7 changes.
  EXPECT_EQ(Redrawn("abcdef", {kRight, kRight, kIns}, Key::Char('X')),
            ".."
            "#####" +
                none.substr(7));
  // Deleting the "c" leaves "abdef". Cell 6 is drawn as well, because the old "f" there must
  // become a blank.
  EXPECT_EQ(Redrawn("abcdef", {kRight, kRight}, kDel),
            ".."
            "####" +
                none.substr(6));
  // One more Right than for Del: Backspace steps from cell 4 to cell 3 and deletes there, so the
  // same four cells change.
  EXPECT_EQ(Redrawn("abcdef", {kRight, kRight, kRight}, kBackspace),
            ".."
            "####" +
                none.substr(6));
  EXPECT_EQ(Redrawn("abcdef", {kRight, kRight}, kCtrlEnd),
            ".."
            "####" +
                none.substr(6));
  // Three words with the cursor on the "c" of the middle one give both word moves somewhere to go.
  // Ins changes only the cursor's shape, so it too draws no cell.
  for (Key moves : {kRight, kLeft, kHome, kEnd, kCtrlLeft, kCtrlRight, kIns}) {
    EXPECT_EQ(Redrawn("ab cd ef", {kRight, kRight, kRight}, moves), none);
  }
  // Alt+C and Alt+R replace the whole text, so all 26 cells are drawn, blanks included.
  EXPECT_EQ(Redrawn("abcdef", {}, kAltC), all);
  EXPECT_EQ(Redrawn("abcdef", {}, kAltR), all);
}

TEST(EditLine, AFunctionKeyActionRunsBetweenKeysAndTheEditGoesOnInTheFieldColours) {
  HeadlessPc pc;
  const FieldOptions field = Prepare(pc, kName);
  Screen& screen = pc.machine.screen();
  pc.machine.keyboard().Bind(5, [&] {
    // The editor and the action share one cursor. The action puts the position back but leaves its
    // colours 7 on 0 behind, so the editor has to choose the field colours again before it draws
    // the next character.
    const int row = screen.CursorRow();
    const int col = screen.CursorCol();
    screen.Locate(24, 10);
    screen.Colour(7, 0);
    screen.Print("Sound Off");
    screen.Locate(row, col);
  });
  pc.Keys({Key::Char('a'), F(5), Key::Char('b'), kEnter});
  std::string text;
  EditLine(pc.program, text, field);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(pc.Text(24, 10, 9), "Sound Off");
  // The second cell holds the "b", the first character drawn after the action changed the colours.
  EXPECT_EQ(pc.Attr(kRow, kCol + 1), Attribute(0, 6));
}

TEST(EditLine, EachCallStartsInOverwriteMode) {
  HeadlessPc pc;
  const FieldOptions field = Prepare(pc, kName);
  // Leaves the first edit while insert mode is on, so a mode kept between calls would show in the
  // second.
  pc.Keys({kIns, Key::Char('x'), kEnter});
  std::string first = "abc";
  EditLine(pc.program, first, field);
  EXPECT_EQ(first, "xabc");
  // The first edit moved the cursor, and the second has to start on the field's first cell again.
  pc.machine.screen().Locate(kRow, kCol);
  pc.Keys({Key::Char('y'), kEnter});
  std::string second = "abc";
  EditLine(pc.program, second, field);
  // The "y" replaces the "a"; in insert mode the result would be "yabc".
  EXPECT_EQ(second, "ybc");
}

}  // namespace
}  // namespace lablox::test
