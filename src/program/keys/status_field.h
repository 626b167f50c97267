#pragma once

#include <string_view>

#include "program/program.h"

namespace lablox {

// Writes a status field of the panel at the foot of the screen in its colours, then
// selects TextFg on TextBg and puts the cursor back. It is one screen operation, so no
// other handler can slip in between the colours and the text.
void DrawStatusField(Program& p, int row, int col, int fg, int bg, std::string_view text);

}  // namespace lablox
