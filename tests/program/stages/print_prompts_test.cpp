// The quantity, alignment and continue prompts, called directly on the headless machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/stages.h"
#include "program/stages/alignment_prompt.h"
#include "program/stages/quantity_prompt.h"
#include "support/esc_bytes.h"
#include "support/printing_pc.h"

namespace lablox::test {
namespace {

// Drives the three prompts around a print job, with scripted keys instead of a person, and checks
// what each leaves on the screen, in the printer, in the tone record and in the program state. A
// case loads keys first, calls the prompt, and then compares results. Text that the prompt wipes
// before returning is caught by hooks that run as frames are shown or bytes are sent. Outcomes
// arrive in two ways: as return values, or as exceptions when Esc leaves for the menu, the program
// ends or the key script runs out.
constexpr Key kF8 = Key::Extended(66);

struct PromptTest : ::testing::Test {
  // Must stay declared before screen, because members are initialised in order and the reference
  // is taken from this machine.
  PrintingPc pc;
  Screen& screen = pc.machine.screen();

  void SetUp() override {
    pc.s.PrintJobTitle = "Printing 4 X 2 mailing label w/ return address";
    // The F8 test expects this value as the \x10 in its ESC C sequence.
    pc.s.FormLength = 16;
    pc.s.TextFg = 0;  // as the addressee form leaves them
    pc.s.TextBg = 6;
  }
  // Queues keys in the backend's script, to be delivered while the prompt runs. Keys passed to the
  // keyboard's Accept are there before the prompt starts, which is how type-ahead is tested.
  void Type(std::initializer_list<Key> keys) {
    for (Key k : keys) pc.backend.AddKey(k);
  }
  // Reads the screen as it stands at the moment of the call, so inside a hook it shows the state
  // halfway through a prompt. Rows and columns count from 1.
  std::string Text(int row, int col, int len) const {
    std::string text;
    for (int c = col; c < col + len; ++c) text += static_cast<char>(screen.At(row, c).ch);
    return text;
  }
  bool AllAttr(int row, int col, int len, std::uint8_t attr) const {
    for (int c = col; c < col + len; ++c) {
      if (screen.At(row, c).attr != attr) return false;
    }
    return true;
  }
  // Keeps the order in which the tones sounded, so one comparison with a list checks the count,
  // the pitches and the sequence together.
  std::vector<double> Frequencies() const {
    std::vector<double> f;
    for (const Tone& t : pc.tones.tones()) f.push_back(t.frequency);
    return f;
  }
};

// --- Quantity ---

TEST_F(PromptTest, TheQuantityScreenAndAFirstQuantity) {
  std::uint8_t field_attr = 0;
  // The accepted number is printed in red from column 61, over the field at 62. Frames with red at
  // 61 are therefore skipped, and the value kept is the field's own colour during the edit.
  pc.backend.OnFrame([&](const Screen& s) {
    if (s.At(10, 61).attr != Attribute(4, 7)) field_attr = s.At(10, 62).attr;
  });
  Type({Key::Char('5'), kEnter});
  EXPECT_TRUE(AskQuantity(pc.program));
  EXPECT_EQ(pc.s.LabelQuantity, 5);
  EXPECT_EQ(pc.s.LabelsPrinted, 0);
  // The panel wiped to 0 on 7, the title, the question, and the number in red.
  EXPECT_TRUE(AllAttr(3, 11, 61, Attribute(0, 7)));
  EXPECT_TRUE(AllAttr(19, 11, 61, Attribute(0, 7)));
  EXPECT_EQ(Text(8, 17, 46), pc.s.PrintJobTitle);
  EXPECT_EQ(Text(10, 17, 44), "How many labels do you want to print? (1-99)");
  EXPECT_TRUE(AllAttr(10, 17, 44, Attribute(0, 7)));
  // The number is printed with a blank on either side, so 5 takes columns 61 to 63 and its digit
  // lands on column 62, where the field began.
  EXPECT_EQ(Text(10, 61, 3), " 5 ");
  EXPECT_TRUE(AllAttr(10, 61, 3, Attribute(4, 7)));
  EXPECT_EQ(Text(13, 18, 50), std::string(50, ' '));
  // The field was edited in the form's colours; the prompt leaves 0 on 7.
  EXPECT_EQ(field_attr, Attribute(0, 6));
  EXPECT_EQ(screen.CurrentAttribute(), Attribute(0, 7));
  EXPECT_EQ(pc.s.TextFg, 0);
  EXPECT_EQ(pc.s.TextBg, 7);
  EXPECT_EQ(pc.s.FieldRow, 10);
  EXPECT_EQ(pc.s.FieldCol, 62);
  EXPECT_EQ(Frequencies(), std::vector<double>{2500});
  EXPECT_NEAR(pc.tones.tones()[0].duration, 0.5 / kTicksPerSecond, 1e-9);
}

TEST_F(PromptTest, TheQuantityIsAskedAgainUntilItIsOneToNinetyNine) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    double quantity;
    int asked;  // how many times the prompt tone sounded
  };
  const Case cases[] = {
      {"0", {Key::Char('0'), kEnter, Key::Char('7'), kEnter}, 7, 2},
      {"Up", {kUp, Key::Char('4'), kEnter}, 4, 2},
      {"a negative number",
       {Key::Char('-'), Key::Char('5'), Key::Extended(46), Key::Char('7'), kEnter},
       7,
       2},
      {"99 fills the field", {Key::Char('9'), Key::Char('9')}, 99, 1},
      {"1", {Key::Char('1'), kEnter}, 1, 1},
  };
  for (const Case& c : cases) {
    // A fresh machine for each case keeps tones, quantity and unread keys from leaking into the
    // next one, as the tone count must start from zero.
    PrintingPc run;
    run.s.PrintJobTitle = "x";
    for (Key k : c.keys) run.backend.AddKey(k);
    EXPECT_TRUE(AskQuantity(run.program)) << c.name;
    EXPECT_EQ(run.s.LabelQuantity, c.quantity) << c.name;
    EXPECT_EQ(run.tones.tones().size(), static_cast<std::size_t>(c.asked)) << c.name;
  }
}

TEST_F(PromptTest, ARefusedQuantityStaysOnTheScreen) {
  Type({Key::Char('-'), Key::Char('5')});              // the full field ends the edit by itself
  EXPECT_THROW(AskQuantity(pc.program), ScriptEnded);  // waiting in the field again
  // The field is drawn again over it with the number typed, ready to be typed over.
  EXPECT_EQ(Text(10, 61, 3), "--5");
  EXPECT_EQ(screen.At(10, 61).attr, Attribute(4, 7));
  EXPECT_TRUE(AllAttr(10, 62, 2, Attribute(0, 6)));
  EXPECT_EQ(Frequencies(), (std::vector<double>{2500, 2500}));
}

TEST_F(PromptTest, EscInTheQuantityGoesBack) {
  Type({Key::Char('3'), kEsc});
  EXPECT_FALSE(AskQuantity(pc.program));
}

TEST_F(PromptTest, TheNextQuantityPromptStartsWithTheLastQuantity) {
  pc.s.LabelQuantity = 12;
  // Starts at a value other than 0 so that the reset checked at the end can be seen.
  pc.s.LabelsPrinted = 12;
  std::string field;
  pc.backend.OnFrame([&](const Screen& s) {
    if (s.At(10, 61).attr != Attribute(4, 7)) {
      field = {static_cast<char>(s.At(10, 62).ch), static_cast<char>(s.At(10, 63).ch)};
    }
  });
  Type({kEnter});
  EXPECT_TRUE(AskQuantity(pc.program));
  EXPECT_EQ(field, "12");
  EXPECT_EQ(pc.s.LabelQuantity, 12);
  EXPECT_EQ(pc.s.LabelsPrinted, 0);
}

TEST_F(PromptTest, KeysTypedBeforeTheQuantityAreDroppedAndSoundOffIsSilent) {
  pc.s.SoundOn = false;
  // If these two keys survived, they would answer the prompt with 9; the expected 3 shows that
  // they were discarded.
  pc.machine.keyboard().Accept(Key::Char('9'));
  pc.machine.keyboard().Accept(kEnter);
  Type({Key::Char('3'), kEnter});
  EXPECT_TRUE(AskQuantity(pc.program));
  EXPECT_EQ(pc.s.LabelQuantity, 3);
  EXPECT_TRUE(pc.tones.tones().empty());
}

// --- Alignment ---

TEST_F(PromptTest, TheAlignmentMessageAKeyAndTheRisingTones) {
  screen.Colour(0, 7);
  std::string shown_while_sending;
  std::uint8_t attr_while_sending = 0;
  // Runs as each byte reaches the printer, so the captured text proves that the request to turn
  // the printer on was already displayed during sending.
  pc.printer.OnByte([&](std::size_t, std::uint8_t) {
    shown_while_sending = Text(15, 31, 20);
    attr_while_sending = screen.At(15, 31).attr;
  });
  std::vector<std::string> message;
  std::uint8_t message_attr = 0;
  pc.backend.OnFrame([&](const Screen& s) {
    // One letter from each message row serves as the probe: with the text starting at column 25,
    // "If" begins at 28, "and" at 30 and "Hit" at 29. Only a frame holding all three rows is
    // recorded, since the prompt blanks them before it returns.
    if (s.At(15, 28).ch == 'I' && s.At(16, 30).ch == 'a' && s.At(17, 29).ch == 'H') {
      message.clear();
      for (int row = 15; row <= 17; ++row) {
        std::string line;
        for (int c = 25; c < 55; ++c) line += static_cast<char>(s.At(row, c).ch);
        message.push_back(line);
      }
      message_attr = s.At(16, 30).attr;
    }
  });
  Type({Key::Char('x')});
  AskAlignment(pc.program);
  EXPECT_EQ(shown_while_sending, "Turn Your Printer ON");
  EXPECT_EQ(attr_while_sending, Attribute(20, 7));
  EXPECT_EQ(pc.printer.taken(), Esc("8"));
  EXPECT_EQ(message, (std::vector<std::string>{"   If the labels are lined up ",
                                               "     and the printer is ON    ",
                                               "    Hit ANY KEY to continue   "}));
  EXPECT_EQ(message_attr, Attribute(30, 4));
  for (int row = 15; row <= 17; ++row) {
    EXPECT_EQ(Text(row, 25, 30), std::string(30, ' '));
    EXPECT_TRUE(AllAttr(row, 25, 30, Attribute(0, 7)));
  }
  std::vector<double> rising;
  // Gives 24 tones, from 50 up to and including 510.
  for (int f = 50; f <= 510; f += 20) rising.push_back(f);
  EXPECT_EQ(Frequencies(), rising);
  for (const Tone& t : pc.tones.tones()) EXPECT_NEAR(t.duration, 0.125 / kTicksPerSecond, 1e-9);
  // The F8 handling must be switched off on return, or a later F8 would still feed paper instead
  // of being read as a key.
  EXPECT_FALSE(pc.machine.keyboard().IsLive(8));
}

TEST_F(PromptTest, InTheMonochromeSchemeTheMessageIsOnBlackAndSoundOffIsSilent) {
  pc.s.ColourScreen = ColourScreenSetting::kMonochrome;
  pc.s.SoundOn = false;
  Type({Key::Char('x')});
  std::uint8_t message_attr = 0;
  pc.backend.OnFrame([&](const Screen& s) {
    if (s.At(16, 30).ch == 'a') message_attr = s.At(16, 30).attr;
  });
  AskAlignment(pc.program);
  EXPECT_EQ(message_attr, Attribute(30, 0));
  EXPECT_TRUE(pc.tones.tones().empty());
}

TEST_F(PromptTest, F8FeedsThePaperWhileTheAlignmentPromptWaitsOnly) {
  // The first three F8 presses come before the key that ends the prompt, and the fourth comes
  // after it, so exactly three feeds are expected and one F8 is left to read.
  Type({kF8, kF8, kF8, Key::Char('x'), kF8});
  AskAlignment(pc.program);
  // What one F8 sends. ESC @ resets the printer, so the line spacing (ESC 0, eight lines to the
  // inch) and the form length (ESC C) have to follow it. Sixteen such lines make a form of 2
  // inches.
  const std::string feed =
      Esc("3\x02\r\n") + Esc("@") + Esc("0") + Esc("C\x10") + Esc("3\x12\r\n") + Esc("3\x08\r\n");
  EXPECT_EQ(pc.printer.taken(), Esc("8") + feed + feed + feed);
  // Afterwards F8 is ordinary input.
  EXPECT_EQ(pc.machine.ReadKey(), kF8);
}

TEST_F(PromptTest, EscInTheAlignmentPromptLeavesForTheMenu) {
  Type({kEsc});
  EXPECT_THROW(AskAlignment(pc.program), EnterMenuLoop);
  EXPECT_EQ(pc.printer.taken(), Esc("8"));
  // Esc leaves the message standing and sounds nothing; the blanking and the rising tones belong
  // to the path where another key is pressed.
  EXPECT_EQ(Text(16, 25, 30), "     and the printer is ON    ");
  EXPECT_TRUE(pc.tones.tones().empty());
}

// --- Continue prompts ---

const std::string kFirst = "Would you like to print more Labels for this ADDRESS? ";
// This question has 55 characters and fills columns 13 to 67. The first has 54 with its trailing
// space and ends at 66, which leaves column 67 for the echoed answer.
const std::string kSecond = "Would you like to print Labels for a different ADDRESS?";

struct ContinueCase {
  std::vector<Key> keys;
  StageFn next;  // nullptr: the program ended through the closing credits
  bool second_question;
  // True only for Y at the second question, which asks for a different address. E leads to the
  // same form but keeps the lines for editing.
  bool address_emptied;
};

TEST_F(PromptTest, EveryAnswerToTheContinuePrompts) {
  const auto key = [](char c) { return Key::Char(static_cast<std::uint8_t>(c)); };
  const ContinueCase cases[] = {
      {{key('Y')}, &RunPrintJob, false, false},
      {{key('y')}, &RunPrintJob, false, false},
      {{key('E')}, &AddresseeForm, false, false},
      {{key('e')}, &AddresseeForm, false, false},
      {{key('N'), key('Y')}, &AddresseeForm, true, true},
      {{key('n'), key('y')}, &AddresseeForm, true, true},
      {{key('N'), key('E')}, &AddresseeForm, true, false},
      {{key('n'), key('e')}, &AddresseeForm, true, false},
      {{key('N'), key('N')}, nullptr, true, false},
      {{key('n'), key('n')}, nullptr, true, false},
  };
  for (const ContinueCase& c : cases) {
    PrintingPc run;
    run.s.AddressLines[1] = "Ada";
    run.s.AddressLines[10] = "London UK";
    run.s.LabelsPrinted = 3;
    for (Key k : c.keys) run.backend.AddKey(k);
    run.backend.AddKey(key(' '), 120);  // later: for the closing credits' polling key wait
    // The screen as last shown with the questions on it, before any closing credits.
    std::vector<Cell> shot;
    run.backend.OnFrame([&](const Screen& shown) {
      // The W opens the first question, so once the credits have cleared it the last good picture
      // is left alone.
      if (shown.At(15, 13).ch != 'W') return;
      shot.clear();
      for (int row = 1; row <= kRows; ++row) {
        for (int col = 1; col <= kCols; ++col) shot.push_back(shown.At(row, col));
      }
    });
    // Stays null when ProgramEnd is thrown, which is the result the two N, N cases expect.
    StageFn next = nullptr;
    try {
      next = AskContinue(run.program).run;
    } catch (const ProgramEnd&) {
    }
    const std::string answer(1, static_cast<char>(c.keys[0].ch));
    EXPECT_EQ(next, c.next) << answer;
    EXPECT_EQ(run.s.HelpContext, HelpTopic::kContinuePrompts);
    ASSERT_EQ(shot.size(), static_cast<std::size_t>(kRows * kCols));
    // Turns a row and column counted from 1 into an index in the flat copy, so row 1, column 1 is
    // element 0. The size assertion before it keeps these lookups within bounds.
    const auto at = [&](int row, int col) { return shot[(row - 1) * kCols + (col - 1)]; };
    std::string first, echo, second;
    for (int col = 13; col < 13 + 54; ++col) first += static_cast<char>(at(15, col).ch);
    echo = static_cast<char>(at(15, 67).ch);
    for (int col = 13; col < 13 + 55; ++col) second += static_cast<char>(at(17, col).ch);
    EXPECT_EQ(first, kFirst);
    EXPECT_EQ(at(15, 13).attr, Attribute(0, 7));
    if (c.second_question) {
      EXPECT_EQ(echo, answer);
      EXPECT_EQ(at(15, 67).attr, Attribute(4, 7));
      EXPECT_EQ(second, kSecond);
      EXPECT_EQ(at(17, 13).attr, Attribute(0, 7));
      EXPECT_EQ(at(17, 67).attr, Attribute(0, 7));
    } else {
      EXPECT_EQ(echo, " ");
      EXPECT_EQ(second, std::string(55, ' '));
      // Only the way back to printing resets the count; going to the form from the first question
      // leaves the 3 set above.
      EXPECT_EQ(run.s.LabelsPrinted, c.next == &RunPrintJob ? 0 : 3);
    }
    EXPECT_EQ(run.s.AddressLines[1], c.address_emptied ? "" : "Ada") << answer;
    EXPECT_EQ(run.s.AddressLines[10], c.address_emptied ? "" : "London UK") << answer;
    // The prompt tone before each question (the credits have tones of their own).
    if (c.next) {
      EXPECT_EQ(run.tones.tones().size(), c.second_question ? 2u : 1u);
    }
  }
}

TEST_F(PromptTest, EscInEitherContinueQuestionLeavesForTheMenu) {
  for (bool second : {false, true}) {
    PrintingPc run;
    // N passes the first question, so that Esc meets the second.
    if (second) run.backend.AddKey(Key::Char('N'));
    run.backend.AddKey(kEsc);
    EXPECT_THROW(AskContinue(run.program), EnterMenuLoop);
  }
}

TEST_F(PromptTest, OtherKeysAreRefusedWithTheLowToneAndTypeAheadGoes) {
  for (bool second : {false, true}) {
    PrintingPc run;
    run.s.AddressLines[1] = "Ada";
    // Typed ahead: the answer to the first question if asked, a refused key, and a "y"
    // that the refusal drops; then Up, refused too, and "e".
    if (second) run.machine.keyboard().Accept(Key::Char('n'));
    run.machine.keyboard().Accept(Key::Char('x'));
    run.machine.keyboard().Accept(Key::Char('y'));
    run.backend.AddKey(kUp);
    run.backend.AddKey(Key::Char('e'));
    EXPECT_EQ(AskContinue(run.program).run, &AddresseeForm) << second;
    // Guards against the typed-ahead "y" at the second question: it would also lead to the form,
    // but with the address emptied, so the returned stage alone could not reveal it.
    EXPECT_EQ(run.s.AddressLines[1], "Ada") << second;
    std::vector<double> expected = {2500};
    if (second) expected.push_back(2500);
    // One round for "x" and one for Up: the low tone, then the prompt tone again. That makes five
    // tones at the first question and six when the second is reached.
    for (int i = 0; i < 2; ++i) {
      expected.push_back(55);
      expected.push_back(2500);
    }
    std::vector<double> heard;
    for (const Tone& t : run.tones.tones()) heard.push_back(t.frequency);
    EXPECT_EQ(heard, expected) << second;
    // Picks the first low tone, which follows one prompt tone or, at the second question, two. It
    // lasts two ticks.
    EXPECT_NEAR(run.tones.tones()[second ? 2 : 1].duration, 2 / kTicksPerSecond, 1e-9);
    // The question stays as it was printed.
    std::string question;
    const int row = second ? 17 : 15;
    for (int col = 13; col < 13 + 54; ++col) {
      question += static_cast<char>(run.machine.screen().At(row, col).ch);
    }
    EXPECT_EQ(question, (second ? kSecond : kFirst).substr(0, 54));
  }
}

TEST_F(PromptTest, WithSoundOffTheContinuePromptsAreSilent) {
  PrintingPc run;
  run.s.SoundOn = false;
  // Each question gets one refused key and one accepted key, so both the prompt tone and the low
  // tone would be heard if either ignored the setting.
  for (char c : {'x', 'n', 'q', 'e'}) run.backend.AddKey(Key::Char(static_cast<std::uint8_t>(c)));
  EXPECT_EQ(AskContinue(run.program).run, &AddresseeForm);
  EXPECT_TRUE(run.tones.tones().empty());
}

}  // namespace
}  // namespace lablox::test
