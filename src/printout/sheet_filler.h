#pragma once

#include <cstddef>

#include "printout/escp_printer.h"
#include "printout/sheet_template.h"

namespace lablox {

// How far a printed page's ink reaches, in inches from its top left corner: the dots
// themselves, not the blank cells of an indent or a line's end.
struct InkReach {
  double right = 0;
  double bottom = 0;
};
InkReach InkOf(const PrintedPage& page);

// How far down a double label's page goes on its pair of a sheet's labels, in inches, so
// that the cut between them falls between the return address (the upper label's) and the
// addressee block (the lower label's, the double-width lines): the addressee 1/16 in below
// the cut, and the return address kept above it. 0 when the page needs none, or has no
// such gap.
double PairShift(const PrintedPage& page, double cut);

// Where one printed page goes on a sheet: its top left corner on the place's, shrunk by the
// scale when its ink would not fit the place.
struct LabelOnSheet {
  bool new_sheet = false;  // it begins a sheet
  double x = 0;            // inches from the sheet's top left corner of the page's corner
  double y = 0;
  double scale = 1;
};

// Lays printed pages out on sheets one after another, from a first place (0 for the first
// label of a fresh sheet), going on to a new sheet when one is full. A page whose ink is
// wider or taller than its place is scaled down to fit, never cut or spilled onto the next.
class SheetFiller {
 public:
  SheetFiller(SheetTemplate sheet, int first_place)
      : sheet_(std::move(sheet)), next_(first_place) {}

  LabelOnSheet Place(const PrintedPage& page);

  const SheetTemplate& sheet() const { return sheet_; }
  std::size_t sheets() const { return sheets_; }  // begun so far
  std::size_t scaled() const { return scaled_; }  // labels scaled down to fit
  // The place the next label takes.
  int next_place() const { return next_; }

 private:
  SheetTemplate sheet_;
  int next_ = 0;
  std::size_t sheets_ = 0;
  std::size_t scaled_ = 0;
};

}  // namespace lablox
