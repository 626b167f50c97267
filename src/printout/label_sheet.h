#pragma once

#include <vector>

#include "printout/escp_printer.h"

namespace lablox {

// The size of the label a printed page shows, in inches. The height is the form length the
// printer was given; the width is that of the label the program said the page is (ink past
// it is cut at the page's edge, as the label cuts it), or for a page it said nothing of (a
// capture file rendered later) the narrowest label of the program's stock that holds all
// the ink, measured from the left margin: 3.5 inch (the double label), 4 inch (the single
// labels), or the whole 8-inch form.
struct LabelSheet {
  double width = 4;
  double height = 2;
  int label_size = 0;  // the size the program said the page is, or 0 when guessed
};

LabelSheet SheetOf(const PrintedPage& page);

// A sheet of a label size of several labels a form (the double label: one-inch labels one
// above the other), said or guessed from its width: the heights, in inches from the top,
// where one of its labels ends and the next begins; none for the single labels.
std::vector<double> LabelSplits(const LabelSheet& sheet);

// The outline of the labels (see PageLook): a light grey line inside the sheet's edges.
inline constexpr double kOutlineGrey = 0.75;        // of white
inline constexpr double kOutlineWidth = 1.0 / 144;  // inches

}  // namespace lablox
