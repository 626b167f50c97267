#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/printout/dot_pattern.h"
#include "platform/printout/glyph_index.h"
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

// The printer's characters as a font of its own: each different glyph (see GlyphIndex) is
// drawn once in the PDF and placed wherever it is printed, so the PDF stays small and quick
// to write however many labels it holds. One unit of the font is one inch.
cairo_status_t RenderDotGlyph(cairo_scaled_font_t*, unsigned long index, cairo_t* cr,
                              cairo_text_extents_t* extents) {
  const PrintedGlyph g = GlyphOfIndex(index);
  const double r = kDotDiameter / 2;
  ForEachDot(g, [&](double x, double y) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  });
  cairo_fill(cr);
  const InkBox box = InkBoxOf(g);
  extents->x_bearing = box.left;
  extents->y_bearing = box.top;
  extents->width = box.width;
  extents->height = box.height;
  extents->x_advance = static_cast<double>(g.width) / kDotsPerInchX;
  extents->y_advance = 0;
  return CAIRO_STATUS_SUCCESS;
}

struct FontFaceDeleter {
  void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
};

}  // namespace

std::string LabelsPdf(const std::vector<PrintedPage>& pages) {
  for (const PrintedPage& page : pages) {
    if (page.overfull) throw std::runtime_error(kOverfullPageError);
  }
  std::string pdf;
  {
    const LabelSheet first = pages.empty() ? LabelSheet{} : SheetOf(pages.front());
    Surface surface(cairo_pdf_surface_create_for_stream(&Append, &pdf, first.width * kPoints,
                                                        first.height * kPoints));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, "Labels");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "LABLOX");
    Context cr(cairo_create(surface.get()));
    std::unique_ptr<cairo_font_face_t, FontFaceDeleter> face(cairo_user_font_face_create());
    cairo_user_font_face_set_render_glyph_func(face.get(), &RenderDotGlyph);
    cairo_set_font_face(cr.get(), face.get());
    cairo_set_font_size(cr.get(), kPoints);
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    std::vector<cairo_glyph_t> glyphs;
    for (const PrintedPage& page : pages) {
      const LabelSheet sheet = SheetOf(page);
      cairo_pdf_surface_set_size(surface.get(), sheet.width * kPoints, sheet.height * kPoints);
      glyphs.clear();
      for (const PrintedGlyph& g : page.glyphs) {
        glyphs.push_back({GlyphIndex(g), static_cast<double>(g.x) / kDotsPerInchX * kPoints,
                          static_cast<double>(g.y) / kDotsPerInchY * kPoints});
      }
      cairo_show_glyphs(cr.get(), glyphs.data(), static_cast<int>(glyphs.size()));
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
