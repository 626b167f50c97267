#pragma once

#include "program/program.h"

namespace lablox {

// The display at start-up: default palette, text mode, monochrome detection, the first
// colours (7 on 6) and, on a colour display, a cleared screen.
void SetUpDisplay(Program& p);

// F3: CGA and monochrome schemes in turn; nothing in the EGA scheme.
void ToggleMonochrome(Program& p);

// F4: CGA and EGA schemes in turn; nothing in the monochrome scheme.
void ToggleEgaColours(Program& p);

// Selects TextFg on TextBg, the colours of the screen now showing.
void SelectTextColours(Program& p);

}  // namespace lablox
