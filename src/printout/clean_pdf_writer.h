#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "printout/clean_label.h"
#include "printout/clean_pdf_fonts.h"
#include "printout/clean_pdf_label.h"
#include "printout/escp_printer.h"
#include "printout/label_renderer.h"
#include "printout/pdf_sheet_page.h"
#include "printout/pdf_update.h"
#include "printout/sheet_filler.h"
#include "printout/work_crew.h"

namespace lablox {

// A PDF of labels in the clean look, written a few pages at a time as LabelPdfWriter writes
// the dot look's: each Append gives the bytes to add after those it gave before, and makes
// the whole a complete PDF of every page so far (an incremental update). A page a label at
// its size, or with the look's sheet a page a sheet, the sheet being filled written again
// with each Append.
//
// The lines are laid out by the look's CleanPainter and written as the glyphs it set, in
// the faces it chose (see CleanPdfFonts), each font telling a reader its glyphs' texts
// (ToUnicode) so that it reads, searches and copies the lines in their order, right to left
// as left to right; a glyph met with two texts carries its text where it is shown. The return
// address, the same on every label of a run, is one form for each text and size, placed on every
// label. Many labels at once are set on a crew of threads, one fewer than the cores (12 at
// most), and written in their order as they are set. The writer keeps only what later pages
// refer to: the fonts, the forms, the page tree and the sheet being filled.
class CleanPdfWriter {
 public:
  explicit CleanPdfWriter(PageLook look);
  ~CleanPdfWriter();
  CleanPdfWriter(CleanPdfWriter&&) noexcept;
  CleanPdfWriter& operator=(CleanPdfWriter&&) noexcept;

  // The bytes to append. With no pages and nothing written before, the document gets one
  // blank page (4 x 2 inch, or a sheet), which the first real page replaces; with no pages
  // later there is nothing to add. Throws std::runtime_error for an overfull page.
  std::string Append(std::span<const PrintedPage> pages);
  // Takes the last Append back, as if it had not been made (its bytes could not be
  // written): the next one gives them again, with whatever comes then.
  void UndoLastAppend();

  bool started() const { return pdf_.started(); }
  // The pages of the document so far, the blank one included.
  std::size_t page_count() const { return pdf_.tree.page_count(); }
  // On sheets: how they were filled (sheets begun); else nothing.
  const std::optional<SheetFiller>& filler() const { return sheet_.filler; }

 private:
  // What a page's content names: fonts by number, forms by name and object.
  struct Resources {
    std::vector<bool> fonts;
    std::vector<std::pair<std::string, int>> forms;
    void Merge(const Resources& other);
    std::string Dictionary(const CleanPdfFonts& fonts) const;
  };
  struct Checkpoint {
    GrowingPdf pdf;
    CleanPdfFonts::Mark fonts;
    PdfSheetPage sheet;
    Resources sheet_resources;
    CleanSetApart apart;
  };

  CleanLabelSlot SlotOf(const PrintedPage& page);
  // The glyphs of a label that would take a text other than the one their font gives them
  // (or two texts in the label itself).
  CleanSetApart Ambiguous(const CleanLabelDraft& draft) const;
  // The fonts and form a label names, its form written if it is new.
  Resources Take(const CleanLabelDraft& draft, PdfUpdate& update);
  void WritePage(const CleanLabelSlot& slot, const CleanLabelDraft& draft, PdfUpdate& update);
  void WriteOnSheet(const CleanLabelSlot& slot, const CleanLabelDraft& draft, PdfUpdate& update);
  void WriteSheetPage(PdfUpdate& update);
  std::string Write(std::span<const PrintedPage> pages);
  // Back to the checkpoint.
  void Restore();

  PageLook look_;
  GrowingPdf pdf_;
  CleanPdfFonts fonts_;
  // The return address's forms by text and size, a few at most.
  std::map<std::string, int> forms_;
  // The glyphs met with two texts, which carry their text on the pages.
  CleanSetApart apart_;
  Checkpoint before_last_;
  // On sheets: the sheet being filled, and what its content streams name.
  PdfSheetPage sheet_;
  Resources sheet_resources_;
  // The threads that set many labels at once, each with a painter of its own.
  std::unique_ptr<WorkCrew> crew_;
  // The labels as set, their buffers used again by the next append.
  std::vector<CleanLabelDraft> drafts_;
  // The last page's resources and their dictionary, and its object as it is laid out.
  std::optional<Resources> page_resources_;
  std::string page_dictionary_, page_object_;
};

}  // namespace lablox
