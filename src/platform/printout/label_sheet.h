#pragma once

#include "platform/printout/escp_printer.h"

namespace lablox {

// The size of the label a printed page shows, in inches. The height is the form length the
// printer was given; the width is the narrowest label of the program's stock that holds all
// the ink, measured from the left margin: 3.5 inch (the double label), 4 inch (the single
// labels), or the whole 8-inch form.
struct LabelSheet {
  double width = 4;
  double height = 2;
};

LabelSheet SheetOf(const PrintedPage& page);

}  // namespace lablox
