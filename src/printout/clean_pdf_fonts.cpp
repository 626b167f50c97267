#include "printout/clean_pdf_fonts.h"

#include <hb-ot.h>
#include <hb-subset.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "printout/pdf_syntax.h"

namespace lablox {

namespace {

double Rounded(double v) {
  return std::round(v * 1000) / 1000;
}

// A big-endian 16-bit signed number of a table.
int Signed16(const char* data, unsigned length, unsigned at) {
  if (at + 2 > length) return 0;
  const auto hi = static_cast<unsigned char>(data[at]);
  const auto lo = static_cast<unsigned char>(data[at + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(hi << 8 | lo));
}

std::string PostScriptName(hb_face_t* face) {
  char name[128] = {};
  unsigned length = sizeof name;
  hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &length, name);
  std::string out;
  // A PDF name of letters, digits and hyphens only.
  for (const char* p = name; *p; ++p) {
    const char c = *p;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
      out += c;
    }
  }
  return out.empty() ? "Font" : out;
}

}  // namespace

double GlyphAdvance(hb_font_t* at_upem, std::uint32_t glyph) {
  const double upem = std::max(1u, hb_face_get_upem(hb_font_get_face(at_upem)));
  return Rounded(hb_font_get_glyph_h_advance(at_upem, glyph) * 1000 / upem);
}

struct CleanPdfFonts::Font {
  hb_face_t* face = nullptr;  // referenced
  hb_font_t* metrics = nullptr;
  double upem = 1000;
  bool cff = false;  // outlines in CFF, not glyf
  std::string name;  // the subset's: six letters, '+', the PostScript name
  std::string key, resource;
  int type0 = 0, cid = 0, descriptor = 0, file = 0, to_unicode = 0;
  std::vector<std::uint32_t> glyphs;  // in the order first used
  std::vector<bool> has;              // by glyph id
  // The glyphs' texts, in the order given, and by glyph id (whether given, and what).
  std::vector<std::uint32_t> mapped;
  std::vector<bool> has_text;
  std::vector<std::u32string> text;
  bool changed = true;

  ~Font() {
    if (metrics) hb_font_destroy(metrics);
    if (face) hb_face_destroy(face);
  }
  double Advance(std::uint32_t glyph) const { return GlyphAdvance(metrics, glyph); }
};

// The CMap that gives a reader each glyph's text, so that it reads the text in its own order
// whichever way the glyphs were laid out: a glyph of no text maps to nothing.
std::string CleanPdfFonts::ToUnicode(const Font& font) {
  std::vector<std::uint32_t> glyphs = font.mapped;
  std::sort(glyphs.begin(), glyphs.end());
  std::string entries;
  std::size_t count = 0;
  const auto flush = [&](std::string& cmap) {
    if (count == 0) return;
    cmap += std::to_string(count) + " beginbfchar\n" + entries + "endbfchar\n";
    entries.clear();
    count = 0;
  };
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  constexpr char kHex[] = "0123456789ABCDEF";
  for (std::uint32_t g : glyphs) {
    entries += {'<', kHex[g >> 12 & 0xF], kHex[g >> 8 & 0xF], kHex[g >> 4 & 0xF], kHex[g & 0xF]};
    entries += "> <";
    for (char32_t c : font.text[g]) AppendUtf16Hex(entries, c);
    entries += ">\n";
    if (++count == 100) flush(cmap);  // at most a hundred entries a block
  }
  flush(cmap);
  return cmap + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

CleanPdfFonts::CleanPdfFonts() = default;
CleanPdfFonts::~CleanPdfFonts() = default;
CleanPdfFonts::CleanPdfFonts(CleanPdfFonts&&) noexcept = default;
CleanPdfFonts& CleanPdfFonts::operator=(CleanPdfFonts&&) noexcept = default;

std::size_t CleanPdfFonts::FontOf(const std::string& key, const std::string& name, hb_face_t* face,
                                  int& next_object) {
  if (auto found = by_key_.find(key); found != by_key_.end()) return found->second;
  auto font = std::make_unique<Font>();
  font->key = key;
  font->resource = name;
  font->face = hb_face_reference(face);
  font->metrics = hb_font_create(face);
  font->upem = std::max(1u, hb_face_get_upem(face));
  hb_font_set_scale(font->metrics, static_cast<int>(font->upem), static_cast<int>(font->upem));
  hb_blob_t* cff = hb_face_reference_table(face, HB_TAG('C', 'F', 'F', ' '));
  font->cff = hb_blob_get_length(cff) > 0;
  hb_blob_destroy(cff);
  std::string tag = "LBX";
  for (std::size_t n = fonts_.size(), i = 0; i < 3; ++i, n /= 26) {
    tag += static_cast<char>('A' + n % 26);
  }
  font->name = tag + '+' + PostScriptName(face);
  font->has.resize(hb_face_get_glyph_count(face));
  font->has_text.resize(font->has.size());
  font->text.resize(font->has.size());
  font->type0 = next_object++;
  font->cid = next_object++;
  font->descriptor = next_object++;
  font->file = next_object++;
  font->to_unicode = next_object++;
  fonts_.push_back(std::move(font));
  by_key_.emplace(key, fonts_.size() - 1);
  return fonts_.size() - 1;
}

void CleanPdfFonts::Use(std::size_t f, std::uint32_t glyph) {
  Font& font = *fonts_[f];
  if (glyph < font.has.size() && !font.has[glyph]) {
    font.has[glyph] = true;
    font.glyphs.push_back(glyph);
    font.changed = true;
  }
}

void CleanPdfFonts::Map(std::size_t f, std::uint32_t glyph, const std::u32string& text) {
  Font& font = *fonts_[f];
  if (glyph < font.has_text.size() && !font.has_text[glyph]) {
    font.has_text[glyph] = true;
    font.text[glyph] = text;
    font.mapped.push_back(glyph);
    font.changed = true;
  }
}

std::size_t CleanPdfFonts::Find(const std::string& key) const {
  const auto found = by_key_.find(key);
  return found == by_key_.end() ? fonts_.size() : found->second;
}

const std::u32string* CleanPdfFonts::TextOf(std::size_t f, std::uint32_t glyph) const {
  if (f >= fonts_.size()) return nullptr;
  const Font& font = *fonts_[f];
  if (glyph >= font.has_text.size() || !font.has_text[glyph]) return nullptr;
  return &font.text[glyph];
}

const std::string& CleanPdfFonts::name(std::size_t f) const {
  return fonts_[f]->resource;
}

int CleanPdfFonts::object(std::size_t f) const {
  return fonts_[f]->type0;
}

std::size_t CleanPdfFonts::size() const {
  return fonts_.size();
}

void CleanPdfFonts::Write(PdfUpdate& update) {
  for (auto& pointer : fonts_) {
    Font& font = *pointer;
    if (!font.changed) continue;
    // The subset keeps the glyph ids, so the codes of the pages stay the glyphs.
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) throw std::runtime_error("cannot subset the font " + font.name.substr(7));
    hb_set_t* glyphs = hb_subset_input_glyph_set(input);
    hb_set_add(glyphs, 0);
    for (std::uint32_t g : font.glyphs) hb_set_add(glyphs, g);
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    hb_face_t* subset = hb_subset_or_fail(font.face, input);
    hb_subset_input_destroy(input);
    if (!subset) throw std::runtime_error("cannot subset the font " + font.name.substr(7));
    hb_blob_t* blob = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    const std::string program(data ? data : "", data ? length : 0);
    hb_blob_destroy(blob);
    hb_face_destroy(subset);
    update.Stream(font.file, program, false,
                  font.cff ? "/Subtype /OpenType" : "/Length1 " + std::to_string(program.size()));

    const double scale = 1000 / font.upem;
    hb_blob_t* head = hb_face_reference_table(font.face, HB_TAG('h', 'e', 'a', 'd'));
    unsigned head_length = 0;
    const char* h = hb_blob_get_data(head, &head_length);
    std::string d = "<< /Type /FontDescriptor /FontName /" + font.name + " /Flags 4 /FontBBox [";
    AppendPdfNumbers(d,
                     {Signed16(h, head_length, 36) * scale, Signed16(h, head_length, 38) * scale,
                      Signed16(h, head_length, 40) * scale, Signed16(h, head_length, 42) * scale},
                     0);
    hb_blob_destroy(head);
    hb_position_t ascent = 0, descent = 0, cap = 0;
    hb_ot_metrics_get_position_with_fallback(font.metrics, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER,
                                             &ascent);
    hb_ot_metrics_get_position_with_fallback(font.metrics, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER,
                                             &descent);
    hb_ot_metrics_get_position_with_fallback(font.metrics, HB_OT_METRICS_TAG_CAP_HEIGHT, &cap);
    d += "] /ItalicAngle 0 /Ascent ";
    AppendPdfNumbers(d, {ascent * scale}, 0);
    d += "/Descent ";
    AppendPdfNumbers(d, {descent * scale}, 0);
    d += "/CapHeight ";
    AppendPdfNumbers(d, {cap * scale}, 0);
    d += "/StemV 80 " + std::string(font.cff ? "/FontFile3 " : "/FontFile2 ") +
         std::to_string(font.file) + " 0 R >>";
    update.Object(font.descriptor, d);

    std::vector<std::uint32_t> used = font.glyphs;
    std::sort(used.begin(), used.end());
    std::string w = "<< /Type /Font /Subtype /" +
                    std::string(font.cff ? "CIDFontType0" : "CIDFontType2") + " /BaseFont /" +
                    font.name +
                    " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                    " /FontDescriptor " +
                    std::to_string(font.descriptor) + " 0 R";
    if (!font.cff) w += " /CIDToGIDMap /Identity";
    w += " /DW 0 /W [";
    // Runs of glyphs that follow on one another share one array of widths.
    for (std::size_t i = 0; i < used.size();) {
      std::size_t j = i + 1;
      while (j < used.size() && used[j] == used[j - 1] + 1) ++j;
      w += std::to_string(used[i]) + " [";
      for (std::size_t k = i; k < j; ++k) AppendPdfNumbers(w, {font.Advance(used[k])});
      w += "] ";
      i = j;
    }
    update.Object(font.cid, w + "] >>");
    update.Stream(font.to_unicode, ToUnicode(font));
    update.Object(font.type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + font.name +
                                  " /Encoding /Identity-H /DescendantFonts [" +
                                  std::to_string(font.cid) + " 0 R] /ToUnicode " +
                                  std::to_string(font.to_unicode) + " 0 R >>");
    font.changed = false;
  }
}

CleanPdfFonts::Mark CleanPdfFonts::Checkpoint() const {
  Mark mark;
  for (const auto& font : fonts_) {
    mark.push_back({font->glyphs.size(), font->mapped.size(), font->changed});
  }
  return mark;
}

void CleanPdfFonts::Undo(const Mark& mark) {
  while (fonts_.size() > mark.size()) {
    by_key_.erase(fonts_.back()->key);
    fonts_.pop_back();
  }
  for (std::size_t f = 0; f < fonts_.size(); ++f) {
    Font& font = *fonts_[f];
    for (std::size_t i = mark[f].glyphs; i < font.glyphs.size(); ++i)
      font.has[font.glyphs[i]] = false;
    font.glyphs.resize(mark[f].glyphs);
    for (std::size_t i = mark[f].mapped; i < font.mapped.size(); ++i) {
      font.has_text[font.mapped[i]] = false;
      font.text[font.mapped[i]].clear();
    }
    font.mapped.resize(mark[f].mapped);
    font.changed = mark[f].changed;
  }
}

}  // namespace lablox
