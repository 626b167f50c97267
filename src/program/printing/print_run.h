#pragma once

#include "program/program.h"

namespace lablox {

// The form feed and its line end; then the one key that may be waiting is read without
// waiting. True when it was Esc: the run is to stop. Any other key is dropped.
bool EndLabel(Program& p);

// The labels of one run, while LabelQuantity is above LabelsPrinted. False when the run
// was stopped with Esc: the termination message and tune have been given, and the
// addressee form is next.
bool PrintLabels(Program& p);

}  // namespace lablox
