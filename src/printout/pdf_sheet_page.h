#pragma once

#include <optional>
#include <string>
#include <vector>

#include "printout/pdf_update.h"
#include "printout/sheet_filler.h"

namespace lablox {

// The sheet of labels a growing PDF is filling, its page written again by each update that
// puts labels on it: how the sheets are filled, the page and its parent in the page tree,
// its content streams, and the outlines of a sheet's labels (one stream for every sheet).
// Copied whole as a checkpoint.
struct PdfSheetPage {
  std::optional<SheetFiller> filler;
  int page = 0;
  int parent = 0;
  int outline = 0;
  std::vector<int> contents;
  bool changed = false;  // by this update
  std::string drawing;   // the labels this update put on it, not yet a stream

  // A new sheet's page, put in the page tree, with no contents yet.
  void Begin(GrowingPdf& pdf, PdfUpdate& update);
  // The drawing as one more content stream, compressed with the update (the labels an
  // update puts on a sheet share one stream: compressed together they take far less).
  void Flush(GrowingPdf& pdf, PdfUpdate& update);
  // Writes the page, its resources these (a page dictionary's entry).
  void Write(PdfUpdate& update, const std::string& resources);
};

}  // namespace lablox
