// The closing credits: slide, splash, credits, the flickering logo, reset, close, end.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/random.h"
#include "program/stages.h"
#include "support/headless_pc.h"
#include "support/session_keys.h"
#include "support/snapshot.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

constexpr double kKeyTime = 30.0;  // well after the credits reach their key wait

// What the frames of a credits run show at its moments.
struct CreditsWatch {
  explicit CreditsWatch(HeadlessPc& pc_) : pc(pc_) {
    pc.backend.OnFrame([this](const Screen& s) { See(s); });
  }

  void See(const Screen& s) {
    const double now = pc.backend.Now();
    const Snapshot shot = Snapshot::Of(s);
    const bool prompt = shot.Text(23, 27, 28) == " PRESS any key to go to DOS ";
    const bool printer_message = shot.Text(21, 31, 20) == "Turn Your Printer ON";
    if (prompt && !printer_message) {
      if (!at_prompt) {
        // The prompt shows with the flicker's first colour, set before the first wait.
        at_prompt = shot;
        prompt_time = now;
        flicker.emplace_back(now, shot.palette[14]);
      } else if (shot.cursor_row == 23) {
        // Still at the prompt's end: a change of the flicker, not the next message.
        flicker.emplace_back(now, shot.palette[14]);
      }
    }
    if (printer_message && !at_printer_message) {
      at_printer_message = shot;
      printer_message_time = now;
      bytes_at_printer_message = pc.printer.bytes().size();
    }
    bool black = true;
    for (const Cell& c : shot.cells) black &= c == Cell{' ', 0};
    if (black && !at_black) {
      at_black = shot;
      black_time = now;
    }
  }

  HeadlessPc& pc;
  std::optional<Snapshot> at_prompt, at_printer_message, at_black;
  double prompt_time = -1, printer_message_time = -1, black_time = -1;
  std::size_t bytes_at_printer_message = 0;
  std::vector<std::pair<double, int>> flicker;  // time and palette entry 14, per change
};

// F10 on the menu after the given keys, and a key at kKeyTime for the credits' wait.
std::optional<int> RunCredits(HeadlessPc& pc, std::initializer_list<Key> before = {}) {
  pc.Keys(before);
  pc.Keys({F(10)});
  pc.KeyAt(Key::Char(' '), kKeyTime);
  return pc.Run();
}

TEST(ClosingCredits, EndsWithStatusZeroOnAClearedScreenAndTheDefaultPalette) {
  struct Case {
    const char* what;
    bool mono_display;
    std::vector<Key> before;
  } cases[] = {
      {"CGA", false, {}},
      {"EGA", false, {F(4)}},
      {"monochrome by F3", false, {F(3)}},
      {"monochrome display", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessPc pc(Display(c.mono_display));
    CreditsWatch watch(pc);
    pc.Keys(c.before);
    EXPECT_EQ(RunCredits(pc), 0);
    const Snapshot end = Snapshot::Of(pc.machine.screen());
    for (const Cell& cell : end.cells) ASSERT_EQ(cell, (Cell{' ', 7}));
    EXPECT_EQ(end.palette, kDefaultPalette);
    EXPECT_EQ(end.attr, 7);
    EXPECT_FALSE(end.shown);
    EXPECT_EQ(pc.printer.bytes(), (std::vector<std::uint8_t>{0x1B, 'O', 0x1B, '@'}));
    // Black for two seconds, the palette of the scheme (or of the flicker) still set,
    // before the clearing.
    ASSERT_TRUE(watch.at_black);
    EXPECT_NEAR(pc.backend.Now() - watch.black_time, 2.0, 1e-9);
    EXPECT_NE(watch.at_black->palette, kDefaultPalette);
  }
}

TEST(ClosingCredits, CreditsAndPromptAroundTheLogo) {
  for (bool mono : {false, true}) {
    SCOPED_TRACE(mono ? "mono" : "colour");
    HeadlessPc pc(Display(mono));
    CreditsWatch watch(pc);
    RunCredits(pc);
    ASSERT_TRUE(watch.at_prompt);
    const Snapshot& s = *watch.at_prompt;
    const std::uint8_t credit = mono ? 0x70 : 0x71;
    struct Line {
      int row, col;
      std::string text;
    } lines[] = {
        {16, 34, "The LABLOX Project"},
        {17, 34, "Labelton, LX 0001"},
        {4, 14, "Special subroutines   =  QuickPak from Crescent Software"},
        {5, 14, std::string(30, ' ') + "ported anew for LABLOX"},
        {6, 14, "Development tool      =  C++20 for the LABLOX port."},
        {7, 14, std::string(30, ' ') + "built by LABLOX authors"},
    };
    for (const Line& l : lines) {
      EXPECT_EQ(s.Text(l.row, l.col, static_cast<int>(l.text.size())), l.text);
      const int first = l.col + static_cast<int>(l.text.find_first_not_of(' '));
      EXPECT_EQ(s.At(l.row, first).attr, credit) << "row " << l.row;
    }
    // The prompt, in 11 on 2 (11 on 0 in monochrome); the rest of the hint line cleared.
    for (int c = 27; c <= 54; ++c) EXPECT_EQ(s.At(23, c).attr, mono ? 0x0B : 0x2B);
    // The logo on rows 11-15, the cursor hidden.
    EXPECT_NE(s.Text(11, 29, 31), std::string(31, ' '));
    EXPECT_EQ(s.At(11, 30).attr, mono ? 0x70 : 0x7E);
    EXPECT_FALSE(s.shown);
    // The palette entry of the logo is black in monochrome; in colour it already shows the
    // flicker's first colour, from the CGA's range.
    if (mono) {
      EXPECT_EQ(s.palette[14], 0);
    } else {
      EXPECT_GE(s.palette[14], 1);
      EXPECT_LE(s.palette[14], 15);
    }
  }
}

// The panel slides out at the pace of its 61 tones: they sound back to back, the slide
// lasts as long as they do, and the frames show it going, not only its end.
TEST(ClosingCredits, ThePanelSlidesOutAtThePaceOfItsTones) {
  HeadlessPc pc;
  // Every frame with its time, kept when it differs from the one before.
  std::vector<std::pair<double, Snapshot>> frames;
  pc.backend.OnFrame([&](const Screen& s) {
    Snapshot shot = Snapshot::Of(s);
    if (frames.empty() || frames.back().second.cells != shot.cells) {
      frames.emplace_back(pc.backend.Now(), std::move(shot));
    }
  });
  RunCredits(pc);
  const auto& tones = pc.tones.tones();
  ASSERT_GE(tones.size(), 61u);
  const double d = 0.125 / kTicksPerSecond;
  for (std::size_t i = 1; i < 61; ++i) {
    EXPECT_NEAR(tones[i].start, tones[i - 1].start + tones[i - 1].duration, 1e-12) << i;
  }
  const double total = tones[60].start + tones[60].duration - tones[0].start;
  EXPECT_NEAR(total, 61 * d, 61 * d * 0.05);
  // Frames while the slide goes on: from its first tone to its last.
  int during = 0;
  for (const auto& [at, shot] : frames) during += at >= tones[0].start && at <= tones[60].start;
  EXPECT_GE(during, 20);
}

TEST(ClosingCredits, TheToneSequencesWithSoundOnAndNoneWithItOff) {
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    HeadlessPc pc;
    RunCredits(pc, sound ? std::initializer_list<Key>{} : std::initializer_list<Key>{F(5)});
    const auto& got = pc.tones.tones();
    if (!sound) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    std::vector<std::pair<double, double>> want;
    for (int i = 60; i >= 0; --i) want.emplace_back(i * 100 + 500, 0.125);
    for (int i = 0; i < 56; ++i) want.emplace_back(7500 - 100 * i, 0.235);
    for (double f : {3825, 3925, 4025, 4125, 4225}) want.emplace_back(f, 1.15);
    for (int i = 0; i < 8; ++i) {
      want.emplace_back(40, 0.45);
      want.emplace_back(50, 0.65);
    }
    for (int i = 0; i < 40; ++i) want.emplace_back(5000 - 125 * i, 0.02);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_DOUBLE_EQ(got[i].frequency, want[i].first) << "tone " << i;
      EXPECT_NEAR(got[i].duration, want[i].second / kTicksPerSecond, 1e-12) << "tone " << i;
    }
    // The falling sweep comes after the key, with the reset.
    EXPECT_GE(got[got.size() - 40].start, kKeyTime);
  }
}

TEST(ClosingCredits, TheLogoFlickersFromTheRandomSourceInTheSchemesRange) {
  struct Case {
    const char* what;
    bool mono_display;
    std::vector<Key> before;
    int span, lowest;  // 0: no flicker
  } cases[] = {
      {"CGA", false, {}, 14, 1},
      {"EGA", false, {F(4)}, 48, 15},
      {"monochrome by F3", false, {F(3)}, 0, 0},
      {"monochrome display", true, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessPc pc(Display(c.mono_display));
    CreditsWatch watch(pc);
    pc.Keys(c.before);
    RunCredits(pc);
    if (c.span == 0) {
      // The prompt's own frame, and no change after it.
      ASSERT_EQ(watch.flicker.size(), 1u);
      EXPECT_EQ(watch.flicker[0].second, 0);
      EXPECT_EQ(watch.at_printer_message->palette[14], 0);
      continue;
    }
    // The same seed as the machine's: the colours follow its fractions one for one.
    Random random(1);
    ASSERT_GT(watch.flicker.size(), 40u);
    int lowest_seen = 99, highest_seen = -1;
    for (std::size_t i = 0; i < watch.flicker.size(); ++i) {
      const int want = static_cast<int>(std::nearbyint(random.Fraction() * c.span + c.lowest));
      EXPECT_EQ(watch.flicker[i].second, want) << "change " << i;
      EXPECT_NEAR(watch.flicker[i].first, watch.prompt_time + 0.25 * static_cast<double>(i), 1e-9);
      lowest_seen = std::min(lowest_seen, watch.flicker[i].second);
      highest_seen = std::max(highest_seen, watch.flicker[i].second);
    }
    EXPECT_GE(lowest_seen, c.lowest);
    EXPECT_LE(highest_seen, c.lowest + c.span);
    EXPECT_GT(highest_seen - lowest_seen, c.span / 2);
    // One change every quarter second until the key.
    EXPECT_NEAR(watch.flicker.back().first, kKeyTime, 0.25);
  }
}

TEST(ClosingCredits, TheKeyEndsTheWaitThenThePrinterMessageAndTheReset) {
  HeadlessPc pc;
  CreditsWatch watch(pc);
  RunCredits(pc);
  ASSERT_TRUE(watch.at_printer_message);
  EXPECT_GE(watch.printer_message_time, kKeyTime);
  EXPECT_LT(watch.printer_message_time, kKeyTime + 0.25);
  EXPECT_EQ(watch.bytes_at_printer_message, 2u);  // shown before the reset goes out
  EXPECT_EQ(watch.at_printer_message->At(21, 31).attr, Attribute(31, 2));
}

TEST(ClosingCredits, KeysTypedBeforeTheWaitAndFunctionKeysDoNotEndIt) {
  // Keys while the panel slides and the splash plays are dropped; F5 in the wait runs
  // its handler (so the closing sweep is silent) and the wait goes on to the Enter.
  HeadlessPc pc;
  CreditsWatch watch(pc);
  pc.Keys({F(10)});
  pc.KeyAt(Key::Char('x'), 0.0).KeyAt(Key::Char('y'), 2.0);
  pc.KeyAt(F(5), 20.0).KeyAt(kEnter, kKeyTime);
  EXPECT_EQ(pc.Run(), 0);
  EXPECT_GE(watch.printer_message_time, kKeyTime);
  EXPECT_FALSE(pc.program.s.SoundOn);
  EXPECT_LT(pc.tones.tones().back().start, 20.0);
}

TEST(ClosingCredits, F10DuringTheCreditsIsTheKeyThatEndsThem) {
  HeadlessPc pc;
  CreditsWatch watch(pc);
  pc.Keys({F(10)});
  pc.KeyAt(F(10), 2.0).KeyAt(F(10), kKeyTime);
  EXPECT_EQ(pc.Run(), 0);
  // The press during the splash is dropped with the rest; the one in the wait ends it,
  // and the credits were not started over.
  EXPECT_GE(watch.printer_message_time, kKeyTime);
  EXPECT_LT(watch.printer_message_time, kKeyTime + 0.25);
  EXPECT_EQ(pc.tones.tones().size(), 61u + 77u + 40u);
}

TEST(ClosingCredits, EscOnTheMenuLeadsToThem) {
  HeadlessPc pc;
  CreditsWatch watch(pc);
  pc.Keys({kEsc});
  pc.KeyAt(kEnter, kKeyTime);
  EXPECT_EQ(pc.Run(), 0);
  EXPECT_TRUE(watch.at_prompt);
  EXPECT_EQ(pc.printer.bytes(), (std::vector<std::uint8_t>{0x1B, 'O', 0x1B, '@'}));
}

TEST(ClosingCredits, NoToBothContinuePromptsLeadsToThem) {
  TempFolder folder("credits");
  folder.Write("RETADDRS.TXT", "Sender\r\n");
  PcSetup setup;
  setup.folder = folder.path();
  HeadlessPc pc(setup);
  CreditsWatch watch(pc);
  pc.Keys(SmallLabelForm() + PrintLabels(1) + Key::Char('N') + Key::Char('n'));
  pc.KeyAt(kEnter, kKeyTime);
  EXPECT_EQ(pc.Run(), 0);
  ASSERT_TRUE(watch.at_prompt);
  EXPECT_EQ(watch.at_prompt->Text(16, 34, 18), "The LABLOX Project");
  const auto& bytes = pc.printer.bytes();
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes[bytes.size() - 2], 0x1B);
  EXPECT_EQ(bytes.back(), '@');
}

}  // namespace
}  // namespace lablox::test
