#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lablox {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  constexpr bool operator==(const Rgb&) const = default;
};

// A six-bit display colour: bits 0-2 are blue, green, red at 2/3 intensity, bits 3-5 the same
// at 1/3.
Rgb SixBitToRgb(std::uint8_t colour);

// How many colours the terminal can show.
enum class ColourMode { kTrue, k256, k16, kMono };

// What the environment and terminfo say about colour.
struct ColourFacts {
  std::string colorterm;  // $COLORTERM
  bool rgb = false;       // terminfo RGB or Tc
  int colors = -1;        // terminfo colors, -1 if absent
};

// The mode a --colours value names (24bit, 256, 16, mono).
std::optional<ColourMode> ColourModeNamed(std::string_view name);

ColourMode DetectColourMode(const ColourFacts& facts,
                            std::optional<ColourMode> override_mode = std::nullopt);

// Nearest entry of the fixed part of the xterm 256-colour table (the 6x6x6 cube and the grey
// ramp, 16-255); the first 16 entries are left out because terminals theme them.
int Nearest256(Rgb colour);

// Nearest of the 16 ANSI colours (ANSI order: 1 is red, 4 is blue), by the usual VGA values.
int Nearest16(Rgb colour);
Rgb Ansi16Rgb(int index);

// Appends the SGR parameters (no CSI, no final m) that select the colour as foreground or
// background in a colour mode. Nothing is appended in monochrome mode.
void AppendForeground(std::string& params, Rgb colour, ColourMode mode);
void AppendBackground(std::string& params, Rgb colour, ColourMode mode);

// A monochrome terminal's rendering of a colour pair: reverse video when the background is
// lighter than the foreground, bold for a bright foreground.
struct MonoLook {
  bool bold = false;
  bool reverse = false;
  constexpr bool operator==(const MonoLook&) const = default;
};
MonoLook MonoLookOf(Rgb fg, Rgb bg);

}  // namespace lablox
