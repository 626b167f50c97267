#include "printout/label_pdf_writer.h"
#include "printout/label_renderer.h"

namespace lablox {

std::string LabelsPdf(const std::vector<PrintedPage>& pages, const PageLook& look) {
  return LabelPdfWriter(look).Append(pages);
}

}  // namespace lablox
