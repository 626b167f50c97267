#include "platform/terminal/colour.h"

#include <algorithm>
#include <array>

namespace lablox {

namespace {

constexpr std::array<Rgb, 16> kAnsi16 = {{
    {0x00, 0x00, 0x00},
    {0xAA, 0x00, 0x00},
    {0x00, 0xAA, 0x00},
    {0xAA, 0x55, 0x00},
    {0x00, 0x00, 0xAA},
    {0xAA, 0x00, 0xAA},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0xFF, 0x55, 0x55},
    {0x55, 0xFF, 0x55},
    {0xFF, 0xFF, 0x55},
    {0x55, 0x55, 0xFF},
    {0xFF, 0x55, 0xFF},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int Distance(Rgb a, Rgb b) {
  int dr = a.r - b.r;
  int dg = a.g - b.g;
  int db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

Rgb Xterm256Rgb(int index) {
  if (index >= 232) {
    auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  int cube = index - 16;
  return {static_cast<std::uint8_t>(kCubeLevels[cube / 36]),
          static_cast<std::uint8_t>(kCubeLevels[cube / 6 % 6]),
          static_cast<std::uint8_t>(kCubeLevels[cube % 6])};
}

int Luminance(Rgb c) {
  return 299 * c.r + 587 * c.g + 114 * c.b;
}

void AppendNumber(std::string& params, int n) {
  if (!params.empty()) params.push_back(';');
  params += std::to_string(n);
}

void AppendColour(std::string& params, Rgb colour, ColourMode mode, int base) {
  switch (mode) {
    case ColourMode::kTrue:
      AppendNumber(params, base + 8);
      params += ";2;" + std::to_string(colour.r) + ';' + std::to_string(colour.g) + ';' +
                std::to_string(colour.b);
      break;
    case ColourMode::k256:
      AppendNumber(params, base + 8);
      params += ";5;" + std::to_string(Nearest256(colour));
      break;
    case ColourMode::k16: {
      // 30-37 / 40-47, and the bright ones as 90-97 / 100-107.
      int index = Nearest16(colour);
      AppendNumber(params, index < 8 ? base + index : base + 60 + index - 8);
      break;
    }
    case ColourMode::kMono:
      break;
  }
}

}  // namespace

Rgb SixBitToRgb(std::uint8_t colour) {
  auto channel = [colour](int high_bit, int low_bit) {
    int high = (colour >> high_bit) & 1;
    int low = (colour >> low_bit) & 1;
    return static_cast<std::uint8_t>(0x55 * (2 * high + low));
  };
  return {channel(2, 5), channel(1, 4), channel(0, 3)};
}

std::optional<ColourMode> ColourModeNamed(std::string_view name) {
  if (name == "24bit") return ColourMode::kTrue;
  if (name == "256") return ColourMode::k256;
  if (name == "16") return ColourMode::k16;
  if (name == "mono") return ColourMode::kMono;
  return std::nullopt;
}

ColourMode DetectColourMode(const ColourFacts& facts, std::optional<ColourMode> override_mode) {
  if (override_mode) return *override_mode;
  if (facts.colorterm == "truecolor" || facts.colorterm == "24bit" || facts.rgb) {
    return ColourMode::kTrue;
  }
  if (facts.colors >= 256) return ColourMode::k256;
  if (facts.colors >= 8) return ColourMode::k16;
  return ColourMode::kMono;
}

int Nearest256(Rgb colour) {
  int best = 16;
  int best_distance = Distance(colour, Xterm256Rgb(16));
  for (int index = 17; index < 256; ++index) {
    int d = Distance(colour, Xterm256Rgb(index));
    if (d < best_distance) {
      best = index;
      best_distance = d;
    }
  }
  return best;
}

int Nearest16(Rgb colour) {
  auto it = std::min_element(kAnsi16.begin(), kAnsi16.end(), [colour](Rgb a, Rgb b) {
    return Distance(colour, a) < Distance(colour, b);
  });
  return static_cast<int>(it - kAnsi16.begin());
}

Rgb Ansi16Rgb(int index) {
  return kAnsi16[index & 15];
}

void AppendForeground(std::string& params, Rgb colour, ColourMode mode) {
  AppendColour(params, colour, mode, 30);
}

void AppendBackground(std::string& params, Rgb colour, ColourMode mode) {
  AppendColour(params, colour, mode, 40);
}

MonoLook MonoLookOf(Rgb fg, Rgb bg) {
  MonoLook look;
  look.reverse = Luminance(bg) > Luminance(fg);
  look.bold = std::max({fg.r, fg.g, fg.b}) > 0xAA;
  return look;
}

}  // namespace lablox
