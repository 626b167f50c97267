#pragma once

#include "program/program.h"

namespace lablox {

// Reads the command tail: a switch letter R (or r) makes the label's rule of "-".
void ParseCommandLine(Program& p);

}  // namespace lablox
