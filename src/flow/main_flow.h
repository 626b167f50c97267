#pragma once

#include "shell/program.h"

namespace lablox {

// The main panel and its shadow (attributes only), painted on every pass of MenuLoop.
void PaintFrame(Program& p);

}  // namespace lablox
