#include "printout/clean_pdf_label.h"

#include <hb-ot.h>
#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <unordered_map>

#include "printout/clean_label.h"
#include "printout/clean_pages.h"
#include "printout/clean_pdf_fonts.h"
#include "printout/label_sheet.h"
#include "printout/pdf_syntax.h"
#include "printout/pdf_update.h"

namespace lablox {

namespace {

constexpr double kPoints = 72;  // an inch

double Pango(int units) {
  return static_cast<double>(units) / PANGO_SCALE;
}

void AppendHex64(std::string& out, std::uint64_t v) {
  constexpr char kHex[] = "0123456789ABCDEF";
  for (int shift = 60; shift >= 0; shift -= 4) out += kHex[v >> shift & 0xF];
}

// A name for the pages from a key, the same on every thread.
std::string NameOf(char kind, const std::string& key) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : key) {
    h ^= c;
    h *= 1099511628211ull;
  }
  std::string name(1, kind);
  AppendHex64(name, h);
  return name;
}

// What a thread knows of a face Pango chose: a font of it at its own scale for the glyphs'
// advances, and the key and name of its font in the PDF. The face is held, so that no
// other takes its place in the thread's table.
struct FaceInfo {
  hb_face_t* face = nullptr;
  hb_font_t* metrics = nullptr;
  std::string key, name;
  explicit FaceInfo(hb_face_t* f) : face(hb_face_reference(f)), metrics(hb_font_create(f)) {
    const auto upem = static_cast<int>(std::max(1u, hb_face_get_upem(f)));
    hb_font_set_scale(metrics, upem, upem);
    char ps[128] = {};
    unsigned length = sizeof ps;
    hb_ot_name_get_utf8(f, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &length, ps);
    key = std::string(ps) + '#' + std::to_string(hb_face_get_glyph_count(f)) + '#' +
          std::to_string(upem);
    name = NameOf('F', key);
  }
  ~FaceInfo() {
    hb_font_destroy(metrics);
    hb_face_destroy(face);
  }
  FaceInfo(const FaceInfo&) = delete;
  FaceInfo& operator=(const FaceInfo&) = delete;
};

FaceInfo& InfoOf(hb_face_t* face) {
  thread_local std::unordered_map<hb_face_t*, std::unique_ptr<FaceInfo>> faces;
  auto& info = faces[face];
  if (!info) info = std::make_unique<FaceInfo>(face);
  return *info;
}

// The key of a return address: its lines and whether each is bold, and its size.
std::string FormKey(const CleanLabelText& label, double size) {
  std::string key;
  for (const CleanLine& line : label.return_address) {
    key += line.text + (line.bold ? "\x01\n" : "\n");
  }
  AppendPdfNumber(key, size);
  return key;
}

// The text of the bytes [from, to) of a layout's text.
std::u32string TextOf(const char* from, const char* to) {
  std::u32string out;
  for (const char* p = from; p < to; p = g_utf8_next_char(p)) {
    out += static_cast<char32_t>(g_utf8_get_char(p));
  }
  return out;
}

// Appends the lines of a layout whose top left corner is at (x, y), scaled by that much, in
// BT ... ET: its runs placed glyph by glyph where Pango set them (a glyph's own advance, then
// a shift to where the next one goes). Each glyph's text goes to its font (the first drawn
// glyph of a cluster takes the cluster's), so that a reader reads the lines in their order
// whichever way they run; a cluster with a glyph set apart carries its text itself.
void AppendLines(std::string& c, PangoLayout* layout, double x, double y, double scale,
                 const CleanSetApart& apart, std::vector<CleanFaceUse>& faces) {
  c += "BT\n";
  const char* text = pango_layout_get_text(layout);
  const FaceInfo* font = nullptr;
  double font_size = 0;
  PangoLayoutIter* it = pango_layout_get_iter(layout);
  do {
    PangoGlyphItem* run = pango_layout_iter_get_run_readonly(it);
    if (!run) continue;
    PangoRectangle logical;
    pango_layout_iter_get_run_extents(it, nullptr, &logical);
    const double baseline = y - Pango(pango_layout_iter_get_baseline(it)) * scale;
    PangoFont* pango_font = run->item->analysis.font;
    PangoFontDescription* desc = pango_font_describe_with_absolute_size(pango_font);
    const double size = Pango(pango_font_description_get_size(desc)) * scale;
    pango_font_description_free(desc);
    hb_font_t* hb = pango_font_get_hb_font(pango_font);
    if (!hb || size <= 0) continue;
    const FaceInfo& info = InfoOf(hb_font_get_face(hb));
    // The faces met so far come first, in the order met; the uses a draft made before left
    // after them are taken again with what they hold.
    auto use = std::find_if(faces.begin(), faces.end(),
                            [&](const CleanFaceUse& u) { return u.face == info.face; });
    if (use == faces.end()) {
      use = faces.insert(faces.end(), CleanFaceUse{info.face, info.key, info.name, {}, {}, true});
    } else if (!use->in_use) {
      use->glyphs.clear();
      use->texts.clear();
      use->in_use = true;
    }
    const auto met =
        std::find_if(faces.begin(), faces.end(), [](const CleanFaceUse& u) { return !u.in_use; });
    if (met < use) {
      std::swap(*met, *use);
      use = met;
    }
    if (&info != font || size != font_size) {
      c += '/' + info.name + ' ';
      AppendPdfNumbers(c, {size});
      c += "Tf\n";
      font = &info;
      font_size = size;
    }
    c += "1 0 0 1 ";
    AppendPdfNumbers(c, {x + Pango(logical.x) * scale, baseline});
    c += "Tm\n[";
    const PangoGlyphString* glyphs = run->glyphs;
    const char* item_text = text + run->item->offset;
    // Where each cluster of the run starts, in the text's order, to find where it ends (the
    // thread's buffers, used again).
    thread_local std::vector<int> starts;
    starts.assign(glyphs->log_clusters, glyphs->log_clusters + glyphs->num_glyphs);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    const auto cluster_end = [&](int start) {
      const auto next = std::upper_bound(starts.begin(), starts.end(), start);
      return next == starts.end() ? run->item->length : *next;
    };
    // The clusters whose text a glyph took, by where they start in the run.
    thread_local std::vector<char> given;
    given.assign(static_cast<std::size_t>(std::max(0, run->item->length)) + 1, 0);
    const auto give = [&](int cluster) {
      const auto at_cluster = static_cast<std::size_t>(std::max(0, cluster));
      if (at_cluster >= given.size() || given[at_cluster]) return false;
      given[at_cluster] = 1;
      return true;
    };
    // The face's glyphs set apart.
    thread_local std::vector<std::uint32_t> apart_here;
    apart_here.clear();
    for (const auto& [key, glyph] : apart) {
      if (key == info.key) apart_here.push_back(glyph);
    }
    // Glyphs that follow one another with nothing between them share one string.
    bool in_string = false;
    int open_cluster = -1;             // the cluster whose span is open
    double pen = 0, at = 0, rise = 0;  // points from the run's start
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
      const PangoGlyphInfo& g = glyphs->glyphs[i];
      const int cluster = glyphs->log_clusters[i];
      if (open_cluster >= 0 && cluster != open_cluster) {
        c += "] TJ EMC [";
        open_cluster = -1;
        in_string = false;
      }
      const double origin = pen + Pango(g.geometry.x_offset) * scale;
      pen += Pango(g.geometry.width) * scale;
      if (g.glyph == PANGO_GLYPH_EMPTY || (g.glyph & PANGO_GLYPH_UNKNOWN_FLAG)) continue;
      const unsigned id = g.glyph & 0xFFFF;
      if (open_cluster < 0 && (i == 0 || glyphs->log_clusters[i - 1] != cluster)) {
        // A cluster any of whose glyphs is set apart is a span of its own text.
        bool spanned = false;
        for (int k = i; k < glyphs->num_glyphs && glyphs->log_clusters[k] == cluster; ++k) {
          const std::uint32_t other = glyphs->glyphs[k].glyph & 0xFFFF;
          spanned =
              spanned || std::find(apart_here.begin(), apart_here.end(), other) != apart_here.end();
        }
        if (spanned) {
          c += "] TJ /Span << /ActualText <FEFF";
          for (char32_t u : TextOf(item_text + cluster, item_text + cluster_end(cluster))) {
            AppendUtf16Hex(c, u);
          }
          c += "> >> BDC [";
          in_string = false;
          open_cluster = cluster;
          give(cluster);
        }
      }
      if (open_cluster < 0) {
        std::u32string own;
        if (give(cluster)) {
          own = TextOf(item_text + cluster, item_text + cluster_end(cluster));
        }
        use->texts.emplace_back(id, std::move(own));
      }
      const double glyph_rise = -Pango(g.geometry.y_offset) * scale;
      if (glyph_rise != rise) {
        c += "] TJ ";
        AppendPdfNumbers(c, {glyph_rise});
        c += "Ts [";
        in_string = false;
        rise = glyph_rise;
      }
      // A shift of less than a hundredth of a point is left for the next glyph's.
      if (std::abs(origin - at) >= 0.01) {
        AppendPdfNumbers(c, {-(origin - at) * 1000 / size}, 2);
        at = origin;
        in_string = false;
      }
      constexpr char kHex[] = "0123456789ABCDEF";
      if (in_string) {
        c.pop_back();  // the string's end, which comes after this glyph now
      } else {
        c += '<';
      }
      c += {kHex[id >> 12], kHex[id >> 8 & 0xF], kHex[id >> 4 & 0xF], kHex[id & 0xF], '>'};
      in_string = true;
      use->glyphs.push_back(id);
      at += GlyphAdvance(info.metrics, id) * size / 1000;
    }
    c += open_cluster >= 0 ? "] TJ EMC\n" : "] TJ\n";
    if (rise != 0) c += "0 Ts\n";
  } while (pango_layout_iter_next_run(it));
  pango_layout_iter_free(it);
  c += "ET\n";
}

}  // namespace

// The outline of one label, its top left corner at (x, y), in points (y up).
std::string CleanOutline(double x, double top, double width, double height,
                         const std::vector<double>& splits) {
  const double w = kOutlineWidth * kPoints;
  std::string c = "q ";
  AppendPdfNumbers(c, {kOutlineGrey});
  c += "G ";
  AppendPdfNumbers(c, {w});
  c += "w ";
  AppendPdfNumbers(c, {x + w / 2, top - height + w / 2, width - w, height - w});
  c += "re\n";
  for (double split : splits) {
    AppendPdfNumbers(c, {x, top - split * kPoints});
    c += "m ";
    AppendPdfNumbers(c, {x + width, top - split * kPoints});
    c += "l\n";
  }
  return c + "S Q\n";
}

// A label's content in its slot, set by the thread's painter of the look; with the return
// address's form's own content when its key is not among those known.
void DraftCleanLabel(const PageLook& look, const PrintedPage& page, const CleanLabelSlot& slot,
                     const std::set<std::string>& known, const CleanSetApart& apart,
                     CleanLabelDraft& draft) {
  // Made anew, the buffers it had kept.
  draft.content.clear();
  for (CleanFaceUse& use : draft.faces) use.in_use = false;
  draft.form_key.clear();
  draft.form_name.clear();
  draft.form_made = false;
  draft.form_content.clear();
  std::fill(std::begin(draft.form_box), std::end(draft.form_box), 0.0);
  draft.form_faces.clear();
  const CleanLabelText label = CleanTextOf(page);
  const SetLabel set = PainterOf(look).Set(label, slot.width, slot.height, slot.splits);
  const CleanLayout& at = set.at;
  const double left = slot.left, top = slot.top;
  thread_local std::string c;  // the content before it is compressed, the thread's
  c = slot.before;
  c += "q\n";
  if (set.clipped) {
    AppendPdfNumbers(c,
                     {left + set.inset, top - slot.height * kPoints + set.inset,
                      slot.width * kPoints - 2 * set.inset, slot.height * kPoints - 2 * set.inset});
    c += "re W n\n";
  }
  c += "0 g 0 G\n";
  if (set.return_address) {
    // The same return address as the thread's last label's, mostly.
    thread_local std::vector<CleanLine> last_lines;
    thread_local double last_size = -1;
    thread_local std::string last_key, last_name;
    if (label.return_address != last_lines || at.return_size != last_size) {
      last_lines = label.return_address;
      last_size = at.return_size;
      last_key = FormKey(label, at.return_size);
      last_name = NameOf('R', last_key);
    }
    draft.form_key = last_key;
    draft.form_name = last_name;
    if (!known.contains(draft.form_key)) {
      draft.form_made = true;
      AppendLines(draft.form_content, set.return_address, 0, 0, 1, apart, draft.form_faces);
      PangoRectangle ink, logical;
      pango_layout_get_extents(set.return_address, &ink, &logical);
      draft.form_box[0] = Pango(std::min(ink.x, logical.x)) - 1;
      draft.form_box[1] = -Pango(std::max(ink.y + ink.height, logical.y + logical.height)) - 1;
      draft.form_box[2] = Pango(std::max(ink.x + ink.width, logical.x + logical.width)) + 1;
      draft.form_box[3] = -Pango(std::min(ink.y, logical.y)) + 1;
    }
    c += "q 1 0 0 1 ";
    AppendPdfNumbers(c, {left + at.return_x, top - at.return_y});
    c += "cm /" + draft.form_name + " Do Q\n";
  }
  if (label.rule) {
    AppendPdfNumbers(c, {set.rule_width});
    c += "w ";
    AppendPdfNumbers(c, {left + at.rule_left, top - at.rule_y});
    c += "m ";
    AppendPdfNumbers(c, {left + at.rule_right, top - at.rule_y});
    c += "l S\n";
  }
  if (set.addressee) {
    AppendLines(c, set.addressee, left + at.addressee_x, top - at.addressee_y, set.addressee_scale,
                apart, draft.faces);
  }
  if (set.notation) {
    AppendLines(c, set.notation, left + at.notation_x, top - at.notation_y, set.notation_scale,
                apart, draft.faces);
  }
  c += "Q\n";
  c += slot.after;
  if (slot.joined) {
    draft.content += c;
  } else {
    AppendDeflated(draft.content, c, true);
  }
  // The uses of faces not met this time.
  draft.faces.erase(std::find_if(draft.faces.begin(), draft.faces.end(),
                                 [](const CleanFaceUse& u) { return !u.in_use; }),
                    draft.faces.end());
}

}  // namespace lablox
