#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>

#include "platform/printout/dot_pattern.h"
#include "platform/printout/label_renderer.h"
#include "platform/printout/label_sheet.h"

namespace lablox {

namespace {

constexpr double kPoints = 72;  // PDF units an inch

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Each different character is drawn once and placed wherever it is printed, so the PDF
// stays small however many labels it holds.
class GlyphForms {
 public:
  cairo_surface_t* Form(const PrintedGlyph& g) {
    const auto key = std::make_tuple(g.code, g.width, g.script, g.emphasized, g.double_strike);
    auto found = forms_.find(key);
    if (found != forms_.end()) return found->second.get();
    const double dot = kDotDiameter / 2 * kPoints;
    const cairo_rectangle_t extents{
        -dot, -dot,
        (static_cast<double>(g.width) / kDotsPerInchX + kEmphasisShift) * kPoints + 2 * dot,
        (kPinPitch * kDotRows + kDoubleStrikeShift) * kPoints + 2 * dot};
    Surface form(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
    Context cr(cairo_create(form.get()));
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    // A dot is a stroke of no length with round caps: a disc, in a few bytes of PDF.
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr.get(), 2 * dot);
    ForEachDot(g, [&](double x, double y) {
      cairo_move_to(cr.get(), x * kPoints, y * kPoints);
      cairo_close_path(cr.get());
    });
    cairo_stroke(cr.get());
    return forms_.emplace(key, std::move(form)).first->second.get();
  }

 private:
  std::map<std::tuple<std::uint8_t, int, Script, bool, bool>, Surface> forms_;
};

}  // namespace

std::string LabelsPdf(const std::vector<PrintedPage>& pages) {
  std::string pdf;
  {
    const LabelSheet first = pages.empty() ? LabelSheet{} : SheetOf(pages.front());
    Surface surface(cairo_pdf_surface_create_for_stream(&Append, &pdf, first.width * kPoints,
                                                        first.height * kPoints));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, "Labels");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "LABLOX");
    Context cr(cairo_create(surface.get()));
    GlyphForms forms;
    for (const PrintedPage& page : pages) {
      const LabelSheet sheet = SheetOf(page);
      cairo_pdf_surface_set_size(surface.get(), sheet.width * kPoints, sheet.height * kPoints);
      for (const PrintedGlyph& g : page.glyphs) {
        cairo_set_source_surface(cr.get(), forms.Form(g),
                                 static_cast<double>(g.x) / kDotsPerInchX * kPoints,
                                 static_cast<double>(g.y) / kDotsPerInchY * kPoints);
        cairo_paint(cr.get());
      }
      cairo_show_page(cr.get());
    }
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
      throw std::runtime_error(std::string("cannot make the PDF: ") +
                               cairo_status_to_string(cairo_surface_status(surface.get())));
    }
  }
  return pdf;
}

}  // namespace lablox
