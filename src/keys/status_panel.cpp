// The status fields of F2 and F5; the scheme, bold and double-strike fields are drawn by
// their own toggles.
#include "keys/function_keys.h"
#include "keys/status_field.h"
#include "printing/emphasis.h"
#include "screen/colours.h"

namespace lablox {

void ToggleSound(Program& p) {
  p.s.SoundOn = !p.s.SoundOn;
  DrawStatusField(p, 24, 10, 7, p.s.ColourScreen == 0 ? 0 : 6,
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
  // The scheme pair: -1 means the other toggle does not apply, and stays.
  if (s.EgaColours != -1) s.EgaColours = s.EgaColours == 1 ? 0 : 1;
  ToggleEgaColours(p);
  if (s.ColourScreen != -1) s.ColourScreen = s.ColourScreen == 1 ? 0 : 1;
  ToggleMonochrome(p);
}

}  // namespace lablox
