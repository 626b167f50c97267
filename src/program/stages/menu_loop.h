#pragma once

#include "program/program.h"

namespace lablox {

// The main panel and its shadow (attributes only), painted on every pass of MenuLoop.
void PaintFrame(Program& p);

// A label size chosen (menu items 1 to 3): LabelSize, PrintJobTitle and FormLength for it.
void ChooseLabelSize(State& s, int menu_choice);

}  // namespace lablox
