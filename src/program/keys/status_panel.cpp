// The status fields of F2 and F5; the scheme, bold and double-strike fields are drawn by
// their own toggles.
#include "program/keys/emphasis_keys.h"
#include "program/keys/function_keys.h"
#include "program/keys/status_field.h"
#include "program/screen/colour_numbers.h"
#include "program/screen/colours.h"
#include "program/screen/layout.h"

namespace lablox {

void ToggleSound(Program& p) {
  p.s.SoundOn = !p.s.SoundOn;
  DrawStatusField(p, kSoundStatus.row, kSoundStatus.col, kLightGrey,
                  InMonochromeScheme(p.s) ? kBlack : kBrown,
                  p.s.SoundOn ? "Sound On " : "Sound Off");
}

void RefreshStatus(Program& p) {
  // Each setting is turned the other way and toggled back, so every field is drawn, and
  // every code sent, by the one routine that owns it.
  State& s = p.s;
  s.BoldOn = !s.BoldOn;
  ToggleBold(p);
  s.DoubleStrikeOn = !s.DoubleStrikeOn;
  ToggleDoubleStrike(p);
  s.SoundOn = !s.SoundOn;
  ToggleSound(p);
  // The scheme pair: a setting its toggle acts on is turned to the toggle's other value;
  // the one that leaves its toggle nothing to do stays.
  using Ega = EgaColoursSetting;
  using Colour = ColourScreenSetting;
  if (s.EgaColours != Ega::kMonochrome) {
    s.EgaColours = s.EgaColours == Ega::kCga ? Ega::kEga : Ega::kCga;
  }
  ToggleEgaColours(p);
  if (s.ColourScreen != Colour::kEga) {
    s.ColourScreen = s.ColourScreen == Colour::kCga ? Colour::kMonochrome : Colour::kCga;
  }
  ToggleMonochrome(p);
}

}  // namespace lablox
