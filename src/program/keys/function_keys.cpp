#include "program/keys/function_keys.h"

#include "program/keys/emphasis_keys.h"
#include "program/screen/colours.h"
#include "program/screen/cursor_rule.h"
#include "program/stages.h"
#include "program/tunes.h"

namespace lablox {

void ArmFunctionKey(Program& p, int n, KeyHandler handler) {
  p.m.keyboard().Bind(n, [&p, handler] {
    const CursorPlace place = CursorPlace::Note(p.m.screen());
    handler(p);
    place.PutBack(p.m.screen());
  });
}

void SetUpFunctionKeys(Program& p) {
  // F2 to F10 in the order they are armed; F1 belongs to the addressee form.
  ArmFunctionKey(p, 2, &RefreshStatus);
  ArmFunctionKey(p, 3, &ToggleMonochrome);
  ArmFunctionKey(p, 4, &ToggleEgaColours);
  ArmFunctionKey(p, 5, &ToggleSound);
  ArmFunctionKey(p, 7, &ToggleDoubleStrike);
  ArmFunctionKey(p, 6, &ToggleBold);
  // F8 may have been the alignment prompt's label feed, and switched off after it.
  ArmFunctionKey(p, 8, &SpareKeyTune);
  ArmFunctionKey(p, 9, &SpareKeyTune);
  ArmFunctionKey(p, 10, &ClosingCredits);
}

}  // namespace lablox
