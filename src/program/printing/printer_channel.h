#pragma once

#include <initializer_list>
#include <string_view>

#include "program/program.h"

namespace lablox {

// The printer output channel. It counts the bytes sent since the last line end, escape
// bytes included; at 80 it ends the line itself, and it ends the line before a text item
// that would run past column 80 (when the item itself is at most 80 bytes).
//
// One output step: the items in order, then CR LF when line_end is set. A printer failure
// drops the rest of the step, its line end included; nothing is shown. False on a failure.
bool OutputStep(Program& p, std::initializer_list<std::string_view> items, bool line_end);

}  // namespace lablox
