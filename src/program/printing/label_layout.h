#pragma once

#include "program/program.h"

namespace lablox {

// The blanks before each addressee line: (W - LongestLine) / 2, W = 33 for the single
// labels and 29 for the double label, rounded to the nearest with halves to even; never
// below 0.
int AddresseeIndent(const State& s);

// One label for LabelSize, up to its form feed: emphasis codes, the return address in
// condensed superscript, the rule, the blank lines, the centred double-width addressee
// block and, for the 4.0 x 2.0 label, the Notation. Each code and each line is one output
// step.
void SendLabel(Program& p);

}  // namespace lablox
