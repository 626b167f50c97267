#include "platform/terminal/colour.h"

#include <gtest/gtest.h>

#include "platform/screen.h"

namespace lablox {
namespace {

TEST(ColourTest, SixBitColoursMixTwoIntensities) {
  const struct {
    std::uint8_t colour;
    Rgb rgb;
  } cases[] = {
      {0, {0x00, 0x00, 0x00}},  {1, {0x00, 0x00, 0xAA}},  {4, {0xAA, 0x00, 0x00}},
      {7, {0xAA, 0xAA, 0xAA}},  {9, {0x00, 0x00, 0xFF}},  {20, {0xAA, 0x55, 0x00}},
      {33, {0x55, 0x00, 0xAA}}, {38, {0xFF, 0xAA, 0x00}}, {56, {0x55, 0x55, 0x55}},
      {57, {0x55, 0x55, 0xFF}}, {62, {0xFF, 0xFF, 0x55}}, {63, {0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SixBitToRgb(c.colour), c.rgb) << "colour " << int{c.colour};
  }
}

TEST(ColourTest, DefaultPaletteMapsToAnsiColoursInAnsiOrder) {
  // DOS numbers blue 1 and red 4; ANSI the other way round.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos) {
    Rgb rgb = SixBitToRgb(kDefaultPalette[dos]);
    EXPECT_EQ(Nearest16(rgb), expected[dos]) << "DOS colour " << dos;
    EXPECT_EQ(Ansi16Rgb(expected[dos]), rgb) << "DOS colour " << dos;
  }
  EXPECT_EQ(Nearest16({0xB0, 0x10, 0x08}), 1);   // near red
  EXPECT_EQ(Nearest16({0x60, 0x60, 0xF0}), 12);  // near light blue
}

TEST(ColourTest, Nearest256UsesCubeAndGreyRamp) {
  const struct {
    std::uint8_t dos;
    int index;
  } cases[] = {
      {0, 16},    // black: cube 0,0,0
      {1, 19},    // 0000AA: cube 0,0,175
      {4, 124},   // AA0000: cube 175,0,0
      {6, 130},   // AA5500: cube 175,95,0
      {7, 248},   // AAAAAA: grey 168
      {8, 240},   // 555555: grey 88
      {12, 203},  // FF5555: cube 255,95,95
      {15, 231},  // white: cube 255,255,255
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Nearest256(SixBitToRgb(kDefaultPalette[c.dos])), c.index)
        << "DOS colour " << int{c.dos};
  }
}

TEST(ColourTest, SgrParametersPerMode) {
  const Rgb brown{0xAA, 0x55, 0x00};
  const Rgb light_red{0xFF, 0x55, 0x55};
  const struct {
    ColourMode mode;
    Rgb fg;
    Rgb bg;
    std::string params;
  } cases[] = {
      {ColourMode::kTrue, brown, light_red, "38;2;170;85;0;48;2;255;85;85"},
      {ColourMode::k256, brown, light_red, "38;5;130;48;5;203"},
      {ColourMode::k16, brown, light_red, "33;101"},
      {ColourMode::k16, light_red, brown, "91;43"},
      {ColourMode::kMono, brown, light_red, ""},
  };
  for (const auto& c : cases) {
    std::string params;
    AppendForeground(params, c.fg, c.mode);
    AppendBackground(params, c.bg, c.mode);
    EXPECT_EQ(params, c.params);
  }
  std::string after_other = "5";
  AppendForeground(after_other, brown, ColourMode::k16);
  EXPECT_EQ(after_other, "5;33");
}

TEST(ColourTest, DetectsModeFromEnvironmentAndTerminfo) {
  const struct {
    ColourFacts facts;
    ColourMode mode;
  } cases[] = {
      {{"truecolor", false, 8}, ColourMode::kTrue}, {{"24bit", false, -1}, ColourMode::kTrue},
      {{"", true, 256}, ColourMode::kTrue},         {{"yes", false, 256}, ColourMode::k256},
      {{"", false, 88}, ColourMode::k16},           {{"", false, 8}, ColourMode::k16},
      {{"", false, 2}, ColourMode::kMono},          {{"", false, -1}, ColourMode::kMono},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DetectColourMode(c.facts), c.mode) << c.facts.colorterm << " " << c.facts.colors;
  }
  EXPECT_EQ(DetectColourMode({"truecolor", true, 256}, ColourMode::k16), ColourMode::k16);
  EXPECT_EQ(DetectColourMode({"", false, -1}, ColourMode::k256), ColourMode::k256);
}

TEST(ColourTest, MonochromeLookFollowsLightness) {
  auto look = [](int fg, int bg) {
    return MonoLookOf(SixBitToRgb(kDefaultPalette[fg]), SixBitToRgb(kDefaultPalette[bg]));
  };
  EXPECT_EQ(look(7, 0), (MonoLook{false, false}));
  EXPECT_EQ(look(15, 0), (MonoLook{true, false}));
  EXPECT_EQ(look(0, 7), (MonoLook{false, true}));
  EXPECT_EQ(look(1, 7), (MonoLook{false, true}));   // dark blue on grey
  EXPECT_EQ(look(14, 1), (MonoLook{true, false}));  // yellow on blue
  EXPECT_EQ(look(8, 0), (MonoLook{false, false}));
}

}  // namespace
}  // namespace lablox
