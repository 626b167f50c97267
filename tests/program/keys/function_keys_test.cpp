// The function-key map, its dispatch through whole programs, and the status panel.
#include "program/keys/function_keys.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/headless_pc.h"
#include "support/session_keys.h"
#include "support/snapshot.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

constexpr std::uint8_t kStatus = 0x67;      // 7 on 6
constexpr std::uint8_t kMonoStatus = 0x07;  // 7 on 0
constexpr std::uint8_t kMenuText = 0x78;    // the menu's TextFg on TextBg, 8 on 7

Snapshot MenuAtStart(const PcSetup& setup = {}) {
  HeadlessPc pc(setup);
  pc.Run();
  return Snapshot::Of(pc.machine.screen());
}

// "L32DADADADA": eight thirty-second notes of octave 4, each sounding 7/8 of its length.
std::vector<Tone> SpareTune(double start) {
  std::vector<Tone> tones;
  const double note = 2.0 / 32;
  for (int i = 0; i < 8; ++i) {
    tones.push_back(Tone{NoteFrequency(i % 2 == 0 ? 'D' : 'A', 4), start, note * 7 / 8});
    tones.push_back(Tone{0, start + note * 7 / 8, note / 8});
    start += note;
  }
  return tones;
}

void ExpectTones(const std::vector<Tone>& got, const std::vector<Tone>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_DOUBLE_EQ(got[i].frequency, want[i].frequency) << "tone " << i;
    EXPECT_NEAR(got[i].start, want[i].start, 1e-9) << "tone " << i;
    EXPECT_NEAR(got[i].duration, want[i].duration, 1e-9) << "tone " << i;
  }
}

TEST(StatusPanel, F5SwitchesTheSoundAndShowsItInTheSchemesColours) {
  struct Case {
    bool mono;
    int presses;
    const char* text;
    std::uint8_t attr;
  } cases[] = {
      {false, 1, "Sound Off", kStatus},    {false, 2, "Sound On ", kStatus},
      {false, 3, "Sound Off", kStatus},    {true, 1, "Sound Off", kMonoStatus},
      {true, 2, "Sound On ", kMonoStatus},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.mono ? " mono" : " colour"));
    const Snapshot before = MenuAtStart(Display(c.mono));
    HeadlessPc pc(Display(c.mono));
    for (int i = 0; i < c.presses; ++i) pc.Keys({F(5)});
    pc.Run();
    EXPECT_EQ(pc.program.s.SoundOn, c.presses % 2 == 0);
    EXPECT_EQ(pc.Text(24, 10, 9), c.text);
    EXPECT_TRUE(pc.AllAttr(24, 10, 24, 18, c.attr));
    // Nothing else of the menu changed; cursor and colours are as the menu left them.
    const Snapshot after = Snapshot::Of(pc.machine.screen());
    EXPECT_EQ(after.Differences(before).size(), 9u);
    EXPECT_EQ(after.cursor_row, before.cursor_row);
    EXPECT_EQ(after.cursor_col, before.cursor_col);
    EXPECT_FALSE(after.shown);
    EXPECT_EQ(after.attr, kMenuText);
  }
}

TEST(StatusPanel, F2AtStartShowsAllFourFieldsAndSendsTheEmphasisCodes) {
  HeadlessPc pc;
  pc.Keys({F(2)});
  pc.Run();
  EXPECT_EQ(pc.printer.bytes(), (std::vector<std::uint8_t>{0x1B, 'O', 0x1B, 0x46, 0x1B, 0x47}));
  EXPECT_EQ(pc.Text(23, 63, 9), "Bold  Off");
  EXPECT_EQ(pc.Text(24, 63, 9), "2Strk On ");
  EXPECT_EQ(pc.Text(24, 10, 9), "Sound On ");
  EXPECT_EQ(pc.Text(23, 10, 10), "CGA Colors");
  EXPECT_TRUE(pc.AllAttr(23, 63, 24, 71, kStatus));
  EXPECT_TRUE(pc.AllAttr(24, 10, 24, 18, kStatus));
  EXPECT_TRUE(pc.AllAttr(23, 10, 23, 19, kStatus));
  // Every setting as it was.
  const State& s = pc.program.s;
  EXPECT_FALSE(s.BoldOn);
  EXPECT_TRUE(s.DoubleStrikeOn);
  EXPECT_TRUE(s.SoundOn);
  EXPECT_EQ(s.ColourScreen, ColourScreenSetting::kCga);
  EXPECT_EQ(s.EgaColours, EgaColoursSetting::kCga);
  EXPECT_EQ(pc.machine.screen().GetPalette(), kDefaultPalette);
  EXPECT_EQ(pc.machine.screen().CurrentAttribute(), kMenuText);
}

TEST(StatusPanel, F2ShowsTheSchemeAndSetsItsPaletteAgain) {
  using CS = ColourScreenSetting;
  using EC = EgaColoursSetting;
  constexpr CS kMonoScreen = CS::kMonochrome;
  constexpr EC kMonoEga = EC::kMonochrome;
  struct Case {
    const char* what;
    bool mono_display;
    std::vector<Key> before;
    const char* text;
    std::uint8_t attr;
    CS colour_screen;
    EC ega_colours;
    int entry_14;
  } cases[] = {
      {"CGA", false, {}, "CGA Colors", kStatus, CS::kCga, EC::kCga, 62},
      {"EGA", false, {F(4)}, "EGA Colors", kStatus, CS::kEga, EC::kEga, 18},
      {"monochrome by F3", false, {F(3)}, "Monochrome", kMonoStatus, kMonoScreen, kMonoEga, 15},
      // The grey palette is set even when the scheme came from the display.
      {"monochrome display", true, {}, "Monochrome", kMonoStatus, kMonoScreen, kMonoEga, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessPc pc(Display(c.mono_display));
    pc.Keys(c.before);
    pc.Keys({F(2)});
    pc.Run();
    EXPECT_EQ(pc.Text(23, 10, 10), c.text);
    EXPECT_TRUE(pc.AllAttr(23, 10, 23, 19, c.attr));
    EXPECT_EQ(pc.program.s.ColourScreen, c.colour_screen);
    EXPECT_EQ(pc.program.s.EgaColours, c.ega_colours);
    EXPECT_EQ(pc.machine.screen().GetPalette()[14], c.entry_14);
    EXPECT_EQ(pc.Text(24, 10, 9), "Sound On ");
  }
}

TEST(SpareKeyTune, F8AndF9PlayTheTuneWhateverTheSoundAndChangeNothingElse) {
  for (int key : {8, 9}) {
    for (bool sound_off : {false, true}) {
      SCOPED_TRACE("F" + std::to_string(key) + (sound_off ? " sound off" : " sound on"));
      HeadlessPc before;
      HeadlessPc pc;
      if (sound_off) {
        before.Keys({F(5)});
        pc.Keys({F(5)});
      }
      before.Run();
      pc.Keys({F(key)});
      pc.Run();
      // Start-up and the menu take no time on the headless clock: the tune starts at 0.
      ExpectTones(pc.tones.tones(), SpareTune(0));
      EXPECT_NEAR(pc.backend.Now(), 0.5, 1e-9);  // it waits until played
      const Snapshot after = Snapshot::Of(pc.machine.screen());
      const Snapshot menu = Snapshot::Of(before.machine.screen());
      EXPECT_TRUE(after.Differences(menu).empty());
      EXPECT_EQ(after.attr, menu.attr);
      EXPECT_EQ(pc.program.s.SoundOn, !sound_off);
    }
  }
}

TEST(FunctionKeys, EveryHandlerPutsTheCursorAndTheTextColoursBack) {
  const Snapshot menu = MenuAtStart();
  for (int key = 2; key <= 9; ++key) {
    SCOPED_TRACE("F" + std::to_string(key));
    HeadlessPc pc;
    pc.Keys({F(key)});
    pc.Run();
    const Snapshot after = Snapshot::Of(pc.machine.screen());
    EXPECT_EQ(after.cursor_row, menu.cursor_row);
    EXPECT_EQ(after.cursor_col, menu.cursor_col);
    EXPECT_EQ(after.shown, menu.shown);
    EXPECT_EQ(after.attr, kMenuText);
  }
}

TEST(FunctionKeys, TheCursorRuleRestoresCellAndVisibility) {
  // A handler that wanders off, shows or hides the cursor and picks other colours.
  const KeyHandler wanderer = [](Program& p) {
    p.m.screen().Locate(25, 80);
    p.m.screen().ShowCursor(!p.m.screen().CursorShown());
  };
  for (bool shown : {false, true}) {
    HeadlessPc pc;
    pc.Run();
    ArmFunctionKey(pc.program, 9, wanderer);
    pc.machine.screen().Locate(7, 33);
    pc.machine.screen().ShowCursor(shown);
    pc.KeyAt(F(9), pc.backend.Now());
    pc.machine.WaitSeconds(0.1);  // a step boundary: the handler runs
    EXPECT_FALSE(pc.machine.keyboard().AnyNoted());
    EXPECT_EQ(pc.machine.screen().CursorRow(), 7);
    EXPECT_EQ(pc.machine.screen().CursorCol(), 33);
    EXPECT_EQ(pc.machine.screen().CursorShown(), shown);
  }
}

// Whole programs in which keys come at awkward moments.
struct DispatchCase {
  const char* what;
  std::function<void(HeadlessPc&)> script;
  std::function<void(HeadlessPc&, std::optional<int>)> check;
};

std::size_t TonesFrom(const HeadlessPc& pc, double from) {
  std::size_t n = 0;
  for (const Tone& t : pc.tones.tones()) n += t.start >= from ? 1 : 0;
  return n;
}

// F10, then a key at 30 s to end the credits; keys are pressed while the printer takes
// the closing reset, whose tones follow only with sound on.
DispatchCase PressesDuringTheReset(const char* what, std::vector<Key> presses, bool sound_on) {
  return {what,
          [presses](HeadlessPc& pc) {
            pc.backend.AddKey(F(10));
            pc.backend.AddKey(kEnter, 30.0);
            pc.printer.PressWhileWriting("\x1B@", presses);
          },
          [sound_on](HeadlessPc& pc, std::optional<int> status) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(pc.printer.Triggered(), 1);
            EXPECT_EQ(pc.program.s.SoundOn, sound_on);
            EXPECT_EQ(TonesFrom(pc, 30.0), sound_on ? 40u : 0u);
          }};
}

TEST(FunctionKeys, DispatchRulesInWholePrograms) {
  const DispatchCase cases[] = {
      PressesDuringTheReset("no press during a printer write", {}, true),
      PressesDuringTheReset("one press during a printer write", {F(5)}, false),
      PressesDuringTheReset("three presses during one printer write run once", {F(5), F(5), F(5)},
                            false),
      {"presses during a key's own handler run it once more",
       [](HeadlessPc& pc) {
         pc.backend.AddKey(F(9));
         pc.backend.AddKey(F(9), 0.1);
         pc.backend.AddKey(F(9), 0.2);
         pc.backend.AddKey(F(9), 0.3);
       },
       [](HeadlessPc& pc, std::optional<int>) {
         std::vector<Tone> want = SpareTune(0);
         for (const Tone& t : SpareTune(0.5)) want.push_back(t);
         ExpectTones(pc.tones.tones(), want);
       }},
      {"another key nests inside a handler",
       [](HeadlessPc& pc) {
         pc.backend.AddKey(F(9));
         pc.backend.AddKey(F(5), 0.2);
         pc.backend.OnFrame([&pc, shown = false](const Screen& s) mutable {
           if (!shown && s.At(24, 18).ch == 'f') {
             shown = true;
             EXPECT_NEAR(pc.backend.Now(), 0.2, 1e-9);  // while the tune still plays
           }
         });
       },
       [](HeadlessPc& pc, std::optional<int>) {
         ExpectTones(pc.tones.tones(), SpareTune(0));
         EXPECT_FALSE(pc.program.s.SoundOn);
         EXPECT_EQ(pc.machine.screen().At(24, 18).ch, 'f');
       }},
      {"F10 ends the program from inside another handler",
       [](HeadlessPc& pc) {
         pc.backend.AddKey(F(9));
         pc.backend.AddKey(F(10), 0.2);
         pc.backend.AddKey(kEnter, 30.0);
       },
       [](HeadlessPc& pc, std::optional<int> status) {
         EXPECT_EQ(status, 0);
         // The tune's first notes, then the credits' slide tones from 6500 Hz down.
         ASSERT_GT(pc.tones.tones().size(), 8u);
         EXPECT_DOUBLE_EQ(pc.tones.tones()[0].frequency, NoteFrequency('D', 4));
         bool slide_started = false;
         for (const Tone& t : pc.tones.tones()) slide_started |= t.frequency == 6500;
         EXPECT_TRUE(slide_started);
       }},
      {"an unarmed F1 on the first menu is ordinary input",
       [](HeadlessPc& pc) {
         pc.backend.AddKey(F(1));
         pc.backend.AddKey(kDown);
         pc.backend.AddKey(kEnter);
       },
       [](HeadlessPc& pc, std::optional<int>) {
         EXPECT_EQ(pc.program.s.LabelSize, 2);
         EXPECT_TRUE(pc.program.s.HelpLines[1].empty());
       }},
      {"keys pressed before the first menu pass are ordinary input",
       [](HeadlessPc& pc) {
         pc.printer.PressWhileWriting("\x1BO", {F(5), F(9)});
       },
       [](HeadlessPc& pc, std::optional<int>) {
         EXPECT_EQ(pc.printer.Triggered(), 1);
         EXPECT_TRUE(pc.program.s.SoundOn);
         EXPECT_TRUE(pc.tones.tones().empty());
         for (int c = 10; c <= 18; ++c) EXPECT_EQ(pc.machine.screen().At(24, c).ch, ' ');
       }},
  };
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessPc pc;
    c.script(pc);
    const std::optional<int> status = pc.Run();
    c.check(pc, status);
  }
}

struct PrintingSession : ::testing::Test {
  void SetUp() override { folder.Write("RETADDRS.TXT", "Sender\r\nStreet\r\nTown\r\n"); }
  TempFolder folder{"fkeys"};
};

TEST_F(PrintingSession, F6DuringALabelSwitchesBoldBetweenTwoOfItsPrinterWrites) {
  HeadlessPc pc(InFolder(folder.path()));
  pc.Keys(SmallLabelForm() + PrintLabels(2));
  // Pressed, twice, while the first label's return address goes out.
  pc.printer.PressWhileWriting("Sender", {F(6), F(6)});
  pc.Run();
  const std::string printed(pc.printer.bytes().begin(), pc.printer.bytes().end());
  // The code follows the whole line it interrupted; the second label starts in bold.
  const std::size_t first = printed.find(
      "Sender\r\n\x1B"
      "E");
  ASSERT_NE(first, std::string::npos) << printed;
  // Once: the two presses were noted once. The rest of the label has no other switch.
  const std::size_t label_end = printed.find("\x0C", first);
  const std::string rest = printed.substr(first + 8, label_end - first - 8);
  EXPECT_EQ(rest.find("\x1B"
                      "E",
                      2),
            std::string::npos);
  EXPECT_EQ(rest.find("\x1B"
                      "F"),
            std::string::npos);
  EXPECT_NE(printed.find("\x0C\r\n\x1B"
                         "G\x1B"
                         "E",
                         first),
            std::string::npos);
  EXPECT_TRUE(pc.program.s.BoldOn);
  EXPECT_EQ(pc.program.s.LabelsPrinted, 2);
}

TEST_F(PrintingSession, F8FeedsInTheAlignmentPromptIsOrdinaryInputAfterItAndPlaysOnTheNextMenu) {
  HeadlessPc pc(InFolder(folder.path()));
  // F8 during the alignment prompt; F8 at the continue prompt, refused as no answer;
  // Esc to the menu, and F8 there.
  pc.Keys(SmallLabelForm() + T("1") + kEnter + F(8) + Key::Char(' ') + F(8) + kEsc + F(8));
  pc.Run();
  const std::string printed(pc.printer.bytes().begin(), pc.printer.bytes().end());
  const std::string feed =
      "\x1B"
      "3\x02\r\n";
  ASSERT_NE(printed.find(feed), std::string::npos);
  EXPECT_EQ(printed.find(feed), printed.rfind(feed));  // fed once, at the alignment prompt
  std::size_t refusals = 0;
  std::size_t tune_notes = 0;
  double refused_at = -1;
  double tune_at = -1;
  for (const Tone& t : pc.tones.tones()) {
    if (t.frequency == 55 && std::abs(t.duration - 2 / kTicksPerSecond) < 1e-9) {
      ++refusals;
      refused_at = t.start;
    }
    if (t.frequency == NoteFrequency('D', 4)) {
      ++tune_notes;
      if (tune_at < 0) tune_at = t.start;
    }
  }
  EXPECT_EQ(refusals, 1u);    // the continue prompt got 0, 66 and refused it
  EXPECT_EQ(tune_notes, 4u);  // one tune, on the menu
  EXPECT_GT(tune_at, refused_at);
  EXPECT_TRUE(pc.machine.keyboard().IsLive(8));
}

}  // namespace
}  // namespace lablox::test
