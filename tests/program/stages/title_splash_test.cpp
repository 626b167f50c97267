// The title splash of the closing sequence: bar, banner, town line, push and slide.
#include "program/stages/title_splash.h"

#include <gtest/gtest.h>

#include <map>

#include "program/screen/banner.h"
#include "program/screen/screen_blocks.h"
#include "support/headless_pc.h"
#include "support/snapshot.h"

namespace lablox::test {
namespace {

constexpr std::uint8_t kGrey = 112;  // 0 on 7
constexpr std::uint8_t kYellow = 0x7E;
constexpr std::uint8_t kRed = 0x74;

// The menu, then the panel blanked in 0 on 7 as the credits leave it, then the splash.
struct Splash {
  explicit Splash(bool mono = false, bool sound = true) : pc(Display(mono)) {
    pc.Run();
    pc.program.s.SoundOn = sound;
    ScrollWindow(pc.machine, 3, 11, 19, 71, 0, kGrey);
    pc.machine.screen().ShowCursor(false);
    pc.tones.Clear();
    start = pc.backend.Now();
  }
  void Play() { TitleSplash(pc.program); }
  HeadlessPc pc;
  double start = 0;
};

std::vector<std::pair<double, double>> SplashTones() {
  std::vector<std::pair<double, double>> tones;
  for (int i = 0; i < 56; ++i) tones.emplace_back(7500 - 100 * i, 0.235);
  for (double f : {3825, 3925, 4025, 4125, 4225}) tones.emplace_back(f, 1.15);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 4; ++i) {
      tones.emplace_back(40, 0.45);
      tones.emplace_back(50, 0.65);
    }
  }
  return tones;
}

TEST(TitleSplash, TonesInOrderWithSoundOnAndNoneWithItOff) {
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    Splash splash(false, sound);
    splash.Play();
    const auto& got = splash.pc.tones.tones();
    if (!sound) {
      EXPECT_TRUE(got.empty());
    } else {
      const auto want = SplashTones();
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_DOUBLE_EQ(got[i].frequency, want[i].first) << "tone " << i;
        EXPECT_NEAR(got[i].duration, want[i].second / kTicksPerSecond, 1e-12) << "tone " << i;
      }
    }
    // The waits: 1 + 4 x 0.21 + 6 x 0.175 + 16 x 0.085 seconds; with the sound on, the bar
    // goes at the pace of its tones too, each step after the tone before it has started.
    // (up to a frame's turn more).
    const double slide = sound ? 54 * 0.235 / kTicksPerSecond : 0;
    const double took = splash.pc.backend.Now() - splash.start;
    EXPECT_GE(took, 4.25 + slide - 1e-9);
    EXPECT_LE(took, 4.25 + slide + (sound ? 1.0 / 60 : 1e-9));
  }
}

TEST(TitleSplash, EndsWithTheBannerAndTownLineOnRowsElevenToFifteen) {
  for (bool mono : {false, true}) {
    SCOPED_TRACE(mono ? "mono" : "colour");
    Splash splash(mono);
    splash.Play();
    const HeadlessPc& pc = splash.pc;
    const auto banner = BannerRows();
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(pc.Text(11 + r, 29, kBannerWidth), banner[static_cast<std::size_t>(r)]);
      EXPECT_TRUE(pc.AllAttr(11 + r, 29, 11 + r, 59, mono ? kGrey : kYellow)) << "row " << r;
    }
    EXPECT_EQ(pc.Text(15, 29, kBannerWidth), TownLine());
    EXPECT_TRUE(pc.AllAttr(15, 29, 15, 59, mono ? kGrey : kRed));
    // Everything else of the panel is blank.
    for (int row = 3; row <= 19; ++row) {
      EXPECT_EQ(pc.Text(row, 11, 18), std::string(18, ' ')) << "row " << row;
      if (row < 11 || row > 15) {
        EXPECT_EQ(pc.Text(row, 29, 43), std::string(43, ' ')) << "row " << row;
      }
      EXPECT_EQ(pc.Text(row, 60, 12), std::string(12, ' ')) << "row " << row;
    }
    EXPECT_TRUE(pc.AllAttr(3, 11, 10, 71, kGrey));
    EXPECT_TRUE(pc.AllAttr(11, 11, 15, 28, kGrey));
    EXPECT_TRUE(pc.AllAttr(16, 11, 19, 71, kGrey));
    EXPECT_EQ(pc.machine.screen().CurrentAttribute(), mono ? kGrey : kRed);
  }
}

TEST(TitleSplash, TheBannerIsBlockLettersSevenHalfRowsHigh) {
  const auto banner = BannerRows();
  const std::string blocks = std::string(" ") + '\xDB' + '\xDC' + '\xDF';
  bool top_half_lit = false;
  for (int r = 0; r < 4; ++r) {
    const std::string& row = banner[static_cast<std::size_t>(r)];
    ASSERT_EQ(row.size(), 31u);
    EXPECT_EQ(row.find_first_not_of(blocks), std::string::npos);
    EXPECT_NE(row.find_first_not_of(' '), std::string::npos) << "row " << r;
    for (char c : row) top_half_lit |= r == 0 && (c == '\xDB' || c == '\xDF');
  }
  // The letters fill half-rows 1 to 7: the last half-row is dark.
  EXPECT_TRUE(top_half_lit);
  EXPECT_EQ(banner[3].find_first_of(std::string{'\xDB', '\xDC'}), std::string::npos);
  const std::string town = TownLine();
  ASSERT_EQ(town.size(), 31u);
  EXPECT_EQ(town.substr(0, 8), std::string(8, ' '));
  EXPECT_NE(town[8], ' ');
}

TEST(TitleSplash, TheBarSlidesLeftAndTheBannerRisesRowByRow) {
  Splash splash;
  Snapshot after_slide;
  std::map<int, double> row_drawn;  // banner rows 5-9, when first not blank
  // The bar stands at columns 14-15 only after its last step.
  double slide_end = -1;
  splash.pc.backend.OnFrame([&](const Screen& s) {
    const double now = splash.pc.backend.Now();
    if (slide_end < 0) {
      if (Snapshot::Of(s).Text(5, 14, 2) != "\xDB\xDB") return;
      after_slide = Snapshot::Of(s);
      slide_end = now;
    }
    for (int row = 5; row <= 9; ++row) {
      bool lit = false;
      for (int c = 16; c <= 43; ++c) lit |= s.At(row, c).ch != ' ';
      if (now > slide_end && lit && !row_drawn.contains(row)) {
        row_drawn[row] = now - slide_end;
      }
    }
  });
  splash.Play();
  // The bar goes at the pace of its tones: its last step comes when the 55th tone has
  // started (and its frame's turn has come).
  const double slide = 54 * 0.235 / kTicksPerSecond;
  EXPECT_GE(slide_end - splash.start, slide - 1e-9);
  EXPECT_LE(slide_end - splash.start, slide + 1.0 / 60);
  // After the 56 steps the bar stands at columns 14-15 of rows 5-8; column 71 is blank
  // in the colours it had before: the bar's on rows 5-8, the panel's below.
  for (int row = 5; row <= 8; ++row) {
    EXPECT_EQ(after_slide.Text(row, 14, 2), "\xDB\xDB") << "row " << row;
    EXPECT_EQ(after_slide.At(row, 14).attr, kYellow);
    EXPECT_EQ(after_slide.Text(row, 16, 56), std::string(56, ' '));
  }
  for (int row = 5; row <= 15; ++row) {
    EXPECT_EQ(after_slide.At(row, 71), (Cell{' ', row <= 8 ? kYellow : kGrey})) << "row " << row;
  }
  // Rows 8, 7, 6, 5 after the second's wait, 0.21 s apart, then the town line.
  ASSERT_EQ(row_drawn.size(), 5u);
  EXPECT_NEAR(row_drawn[8], 1.0, 1e-9);
  EXPECT_NEAR(row_drawn[7], 1.21, 1e-9);
  EXPECT_NEAR(row_drawn[6], 1.42, 1e-9);
  EXPECT_NEAR(row_drawn[5], 1.63, 1e-9);
  EXPECT_NEAR(row_drawn[9], 1.84, 1e-9);
}

}  // namespace
}  // namespace lablox::test
