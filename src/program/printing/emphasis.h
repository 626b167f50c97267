#pragma once

#include "program/program.h"

namespace lablox {

// The bold and double-strike codes for the current settings, sent before every label.
void SendEmphasisCodes(Program& p);

}  // namespace lablox
