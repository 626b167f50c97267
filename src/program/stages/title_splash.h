#pragma once

#include "program/program.h"

namespace lablox {

// The animated banner of the closing sequence.
void TitleSplash(Program& p);

}  // namespace lablox
