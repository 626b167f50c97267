#include "printout/pdf_sheet_page.h"

#include <utility>

namespace lablox {

void PdfSheetPage::Begin(GrowingPdf& pdf, PdfUpdate& update) {
  parent = pdf.tree.LeafForNewPage(update, pdf.next_object);
  page = pdf.NewObject();
  pdf.tree.Add(page);
  contents.clear();
}

void PdfSheetPage::Flush(GrowingPdf& pdf, PdfUpdate& update) {
  if (drawing.empty()) return;
  const int stream = pdf.NewObject();
  update.Stream(stream, std::move(drawing), true);
  drawing.clear();
  contents.push_back(stream);
}

void PdfSheetPage::Write(PdfUpdate& update, const std::string& resources) {
  constexpr double kPoints = 72;  // an inch
  const SheetTemplate& t = filler->sheet();
  std::string d = "<< /Type /Page /Parent " + std::to_string(parent) + " 0 R /MediaBox [0 0 ";
  AppendPdfNumbers(d, {t.paper.width * kPoints, t.paper.height * kPoints});
  d += "] " + resources + " /Contents [";
  for (int stream : contents) d += std::to_string(stream) + " 0 R ";
  update.Object(page, d + "] >>");
  changed = false;
}

}  // namespace lablox
