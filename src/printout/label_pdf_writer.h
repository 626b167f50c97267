#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "printout/escp_printer.h"
#include "printout/label_renderer.h"
#include "printout/pdf_sheet_page.h"
#include "printout/pdf_update.h"
#include "printout/printed_lines.h"
#include "printout/sheet_filler.h"

namespace lablox {

// A PDF of labels written a few pages at a time. Each Append gives the bytes to add after
// those it gave before: the new pages, the glyphs they bring, and a closing part (the
// cross-reference section and trailer of an incremental update) that makes the whole a
// complete PDF of every page so far. Bytes once given never change, so a page costs the
// same however many came before it, and the writer keeps only what later pages refer to
// (the fonts, the page tree, the forms of shared lines and the lines of the last page),
// never the pages. An Append's pages are drawn, and its streams compressed, on a few worker
// threads; what it gives is in order, as if made on one.
//
// The printer's characters are Type 3 fonts drawn dot by dot: each different character
// (code, cell width, script, emphasis, double strike) is one glyph, drawn once and placed
// wherever it is printed. Each glyph maps to its Unicode character, and a printed line that
// a reader would not read right from its glyphs alone carries its text (ActualText), so a
// reader can search and copy it. The lines that pages share (the return address) are
// drawn once, as a form each of those pages refers to.
class LabelPdfWriter {
 public:
  // With the look's sheet, the labels go on sheets of it, a page a sheet: the sheet being
  // filled is written again with each Append, the labels each Append put on it a content
  // stream of their own that later versions refer to.
  explicit LabelPdfWriter(PageLook look = {});

  // The bytes to append. With no pages and nothing written before, the document gets one
  // blank 4 x 2 inch page, which the first real page replaces; with no pages later there
  // is nothing to add. Throws std::runtime_error for an overfull page.
  std::string Append(std::span<const PrintedPage> pages);
  // Takes the last Append back, as if it had not been made (its bytes could not be
  // written): the next one gives them again, with whatever comes then.
  void UndoLastAppend();

  // Whether the document's first bytes have been given.
  bool started() const { return pdf_.started(); }
  // The pages of the document so far, the blank one included.
  std::size_t page_count() const { return pdf_.tree.page_count(); }
  // On sheets: how they were filled (sheets begun, labels scaled down); else nothing.
  const std::optional<SheetFiller>& filler() const { return sheet_.filler; }

 private:
  // One Type 3 font: up to 255 glyphs at codes 1 to 255, and at code 0 a blank glyph whose
  // width tells text readers the size of the type (see label_pdf_writer.cpp).
  struct DotFont {
    int object = 0;
    int to_unicode = 0;
    int blank_procedure = 0;
    bool small = false;                 // super- or subscript
    std::vector<std::uint32_t> glyphs;  // the glyph at code i + 1
    std::vector<int> procedures;        // and its procedure's object
    double bbox[4] = {0, 0, 0, 0};      // glyph units
    bool changed = true;                // to be written with this update
  };

  // What an Append changes, as it was before.
  struct Checkpoint {
    GrowingPdf pdf;
    std::vector<std::pair<std::size_t, bool>> fonts;  // glyphs and changed, font by font
    std::vector<std::array<double, 4>> bboxes;
    PdfSheetPage sheet;
    std::vector<bool> sheet_fonts;
    std::vector<int> sheet_forms;
    std::vector<std::string> last_lines;
    std::unordered_map<std::string, int> forms;
  };
  using GlyphCode = std::pair<std::size_t, std::uint8_t>;  // font and code
  // A page's lines drawn, each a text object, and the fonts they use.
  struct Drawn {
    std::vector<std::string> lines;
    std::vector<bool> used;
  };
  // What a page draws, in order: a line (its number in Drawn::lines) or a form of lines it
  // shares with the page before (minus the form's object), and the forms among them.
  struct Shared {
    std::vector<int> parts;
    std::vector<int> forms;
  };
  // A page put in the update in order, its objects laid out afterwards on any thread: its
  // content stream and its dictionary.
  struct LaterPage {
    const PrintedPage* page = nullptr;  // none on a sheet
    const Drawn* drawn = nullptr;
    Shared shared;
    int parent = 0;
    int object = 0;
    int contents = 0;
    std::string laid_out_contents, laid_out_object;
  };
  // An Append's page: its lines drawn, or found and kept for codes not given yet.
  struct PageWork {
    Drawn drawn;
    bool coded = true;
    std::vector<PrintedLine> lines;  // when not coded
    LaterPage later;
    bool known = false;  // its forms made already and its content stream packed
    std::string packed;
    std::string box_and_resources;  // of its dictionary, when known
  };
  GlyphCode CodeOf(const PrintedGlyph& g, PdfUpdate& update);
  // Draws the page if every glyph of it has a code. Changes nothing.
  void Draw(const PrintedPage& page, PageWork& work) const;
  // Packs the page's content stream if every form of the lines it shares with the page
  // before is made already, both pages drawn. Changes nothing else.
  void PackKnown(std::span<const PrintedPage> pages, std::vector<PageWork>& work,
                 std::size_t k) const;
  // Codes the pages drawn without them, then puts every page in the update, in order: the
  // pages whose objects are still to be laid out.
  std::vector<std::size_t> WritePages(std::span<const PrintedPage> pages,
                                      std::vector<PageWork>& work, PdfUpdate& update);
  // Puts the page in the update, its content stream packed already when known.
  void WritePage(const PrintedPage& page, PageWork& work, const Drawn* before, bool known,
                 PdfUpdate& update);
  void WriteOnSheet(const PrintedPage& page, const Drawn& drawn, const Drawn* before,
                    PdfUpdate& update);
  void WriteSheetPage(PdfUpdate& update);
  // The page's characters line by line, in a page of that height (points), given their
  // codes in the lines' order. Changes nothing: pages are drawn on several threads at once.
  Drawn LineTexts(const PrintedPage& page, const std::vector<PrintedLine>& lines,
                  std::span<const GlyphCode> codes, double height) const;
  // Which of the page's lines it shares with the page before (its lines `before`, else
  // those of the last Append), drawn as forms, which it adds to forms_ and to the update.
  Shared ShareLines(const Drawn& drawn, const Drawn* before, PdfUpdate& update);
  // The same when every form is made already (the page before's lines `last`), else none.
  std::optional<Shared> KnownShared(const Drawn& drawn, const std::vector<std::string>& last) const;
  // Draws a run of lines by the form.
  static void AddPart(Shared& shared, int form);
  // The form made for lines i to j joined, or 0.
  int KnownForm(const std::vector<std::string>& lines, std::size_t i, std::size_t j) const;
  // Appends the page's drawing: its lines and forms in order.
  static void AppendPageText(std::string& c, const Drawn& drawn, const Shared& shared);
  // A page's content stream and dictionary laid out. Changes nothing else: run on the
  // workers while later pages are put in the update.
  void LayOutPage(LaterPage& later) const;
  std::string PageContents(const LaterPage& later) const;
  // The dictionary, and the part of it between its parent's and its stream's numbers.
  std::string PageDictionary(const LaterPage& later, const std::string& box_and_resources) const;
  std::string PageBoxAndResources(const LaterPage& later) const;
  double HeightOf(const PrintedPage& page) const;
  // The resources of a page or form that uses these fonts and forms.
  std::string FontResources(const std::vector<bool>& used, const std::vector<int>& forms) const;
  void WriteFont(const DotFont& font, PdfUpdate& update);
  // The sheet being filled and the fonts, as this Append changed them.
  void WriteChanged(PdfUpdate& update);

  PageLook look_;
  GrowingPdf pdf_;
  std::vector<DotFont> fonts_;
  std::unordered_map<std::uint32_t, std::pair<std::size_t, std::uint8_t>> codes_;
  Checkpoint before_last_;
  // On sheets: the sheet being filled, and the fonts and forms its content streams use.
  PdfSheetPage sheet_;
  std::vector<bool> sheet_fonts_;
  std::vector<int> sheet_forms_;
  // The lines of the page before, and the forms of runs of lines that pages share, by
  // their drawing; at most kMostForms of them, forgotten all at once when there are more.
  static constexpr std::size_t kMostForms = 64;
  std::vector<std::string> last_lines_;
  std::unordered_map<std::string, int> forms_;
  // The pages of the last Append, at most kKeptPages of them, let go by the next.
  static constexpr std::size_t kKeptPages = 256;
  std::vector<PageWork> work_;
  // The form used last, and its drawing.
  int last_form_ = 0;
  std::string last_form_key_;
  unsigned long forms_cleared_ = 0;  // the times forms_ was forgotten
};

}  // namespace lablox
