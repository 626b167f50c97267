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

// Where one printed page goes on a sheet: its top left corner on the place's, shrunk by the
// scale when its ink would not fit the place.
struct LabelOnSheet {
  bool new_sheet = false;  // it begins a sheet
  double x = 0;            // inches from the sheet's top left corner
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
