#include "printout/label_pdf_writer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>

#include "platform/cp437.h"
#include "printout/dot_pattern.h"
#include "printout/glyph_index.h"
#include "printout/label_sheet.h"
#include "printout/pdf_syntax.h"
#include "printout/printed_lines.h"
#include "printout/worker_pool.h"

namespace lablox {

namespace {

constexpr int kDot = kPdfFirstFreeObject;  // the dot every glyph is made of
constexpr double kPoints = 72;             // PDF units an inch
constexpr double kGlyphUnits = 1000;       // glyph space units an inch (font size 72)
constexpr std::size_t kGlyphsAFont = 255;
// A glyph's origin is the foot of the capitals, pin 7 below the top pin, so that a text
// reader finds the lines' baselines where a reader's eye does.
constexpr double kBaseline = 7 * kPinPitch;
// A text reader takes the size of a Type 3 font's type to be twice the width of its first
// glyph (it cannot know the glyphs' height), and tells lines apart, and joins them into
// paragraphs, by that size. The blank glyph at code 0 makes it the height of the
// characters: the nine pins, or half of them in super- and subscript, whose lines may be
// 12/216 inch apart.
constexpr double kNormalTypeSize = 9;  // points
constexpr double kSmallTypeSize = 4.5;

// Every different character in its own bits.
std::uint32_t GlyphKey(const PrintedGlyph& g) {
  return static_cast<std::uint32_t>(GlyphIndex(g));
}

PrintedGlyph GlyphOfKey(std::uint32_t key) {
  return GlyphOfIndex(key);
}

void AppendHexByte(std::string& out, std::uint8_t b) {
  constexpr char kHex[] = "0123456789ABCDEF";
  const char digits[2] = {kHex[b >> 4], kHex[b & 0xF]};
  out.append(digits, 2);
}

// One dot: a filled circle (four Bézier arcs) around the origin, in glyph units.
std::string DotPath() {
  const double r = kDotDiameter / 2 * kGlyphUnits;
  const double k = 0.5523 * r;  // the control points of a quarter circle
  std::string path;
  AppendPdfNumbers(path, {r, 0});
  path += "m ";
  AppendPdfNumbers(path, {r, k, k, r, 0, r});
  path += "c ";
  AppendPdfNumbers(path, {-k, r, -r, k, -r, 0});
  path += "c ";
  AppendPdfNumbers(path, {-r, -k, -k, -r, 0, -r});
  path += "c ";
  AppendPdfNumbers(path, {k, -r, r, -k, r, 0});
  return path + "c f\n";
}

// The glyph's dots, each the dot form placed by moving from the one before, in glyph
// units with y up from the glyph's origin. Widens bbox to hold them.
std::string GlyphProcedure(const PrintedGlyph& g, double bbox[4]) {
  const double r = kDotDiameter / 2 * kGlyphUnits;
  std::string dots;
  double box[4] = {1e9, 1e9, -1e9, -1e9};
  double at_x = 0, at_y = 0;
  ForEachDot(g, [&](double x, double y) {
    const double cx = std::round(x * kGlyphUnits * 10) / 10;
    const double cy = std::round((kBaseline - y) * kGlyphUnits * 10) / 10;
    dots += "1 0 0 1 ";
    AppendPdfNumbers(dots, {cx - at_x, cy - at_y}, 1);
    dots += "cm /d Do\n";
    at_x = cx;
    at_y = cy;
    box[0] = std::min(box[0], cx - r);
    box[1] = std::min(box[1], cy - r);
    box[2] = std::max(box[2], cx + r);
    box[3] = std::max(box[3], cy + r);
  });
  if (dots.empty()) std::fill(box, box + 4, 0.0);
  std::string proc;
  AppendPdfNumbers(proc, {g.width * kGlyphUnits / kDotsPerInchX, 0, box[0], box[1], box[2], box[3]},
                   2);
  proc += "d1\n";
  proc += dots;
  bbox[0] = std::min(bbox[0], box[0]);
  bbox[1] = std::min(bbox[1], box[1]);
  bbox[2] = std::max(bbox[2], box[2]);
  bbox[3] = std::max(bbox[3], box[3]);
  return proc;
}

std::string ToUnicodeCMap(const std::vector<std::uint32_t>& glyphs) {
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
  for (std::size_t first = 0; first < glyphs.size(); first += 100) {
    const std::size_t n = std::min<std::size_t>(100, glyphs.size() - first);
    cmap += std::to_string(n) + " beginbfchar\n";
    for (std::size_t i = first; i < first + n; ++i) {
      cmap += '<';
      AppendHexByte(cmap, static_cast<std::uint8_t>(i + 1));
      cmap += "> <";
      // A bit-image column reads as a blank.
      const char32_t ch = UnicodeOf(GlyphOfKey(glyphs[i]));
      AppendUtf16Hex(cmap, ch ? ch : U' ');
      cmap += ">\n";
    }
    cmap += "endbfchar\n";
  }
  return cmap + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

}  // namespace

std::pair<std::size_t, std::uint8_t> LabelPdfWriter::CodeOf(const PrintedGlyph& g,
                                                            PdfUpdate& update) {
  const std::uint32_t key = GlyphKey(g);
  if (auto found = codes_.find(key); found != codes_.end()) return found->second;
  const bool small = g.script != Script::kNormal;
  std::size_t f = fonts_.size();
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i].small == small && fonts_[i].glyphs.size() < kGlyphsAFont) f = i;
  }
  if (f == fonts_.size()) {
    DotFont font;
    font.object = pdf_.NewObject();
    font.to_unicode = pdf_.NewObject();
    font.blank_procedure = pdf_.NewObject();
    font.small = small;
    std::string blank;
    AppendPdfNumbers(blank,
                     {(small ? kSmallTypeSize : kNormalTypeSize) / kPoints * kGlyphUnits / 2, 0});
    update.Stream(font.blank_procedure, blank + "d0\n");
    fonts_.push_back(std::move(font));
  }
  DotFont& font = fonts_[f];
  const int procedure = pdf_.NewObject();
  update.Stream(procedure, GlyphProcedure(GlyphOfKey(key), font.bbox));
  font.glyphs.push_back(key);
  font.procedures.push_back(procedure);
  font.changed = true;
  const auto code = static_cast<std::uint8_t>(font.glyphs.size());
  codes_.emplace(key, std::pair{f, code});
  return {f, code};
}

void LabelPdfWriter::WriteFont(const DotFont& font, PdfUpdate& update) {
  std::string d = "<< /Type /Font /Subtype /Type3 /FontBBox [";
  AppendPdfNumbers(d, {font.bbox[0], font.bbox[1], font.bbox[2], font.bbox[3]}, 2);
  d += "] /FontMatrix [0.001 0 0 0.001 0 0]\n/CharProcs << /g0 " +
       std::to_string(font.blank_procedure) + " 0 R";
  for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
    d += " /g" + std::to_string(i + 1) + ' ' + std::to_string(font.procedures[i]) + " 0 R";
  }
  d += " >>\n/Encoding << /Type /Encoding /Differences [0";
  for (std::size_t i = 0; i <= font.glyphs.size(); ++i) d += " /g" + std::to_string(i);
  d += "] >>\n/FirstChar 0 /LastChar " + std::to_string(font.glyphs.size()) + " /Widths [";
  AppendPdfNumbers(d,
                   {(font.small ? kSmallTypeSize : kNormalTypeSize) / kPoints * kGlyphUnits / 2});
  for (std::uint32_t key : font.glyphs) {
    AppendPdfNumbers(d, {GlyphOfKey(key).width * kGlyphUnits / kDotsPerInchX});
  }
  d += "]\n/ToUnicode " + std::to_string(font.to_unicode) +
       " 0 R /Resources << /XObject << /d 4 0 R >> >> >>";
  update.Object(font.object, d);
  update.Stream(font.to_unicode, ToUnicodeCMap(font.glyphs));
}

LabelPdfWriter::LabelPdfWriter(PageLook look) : look_(std::move(look)) {
  if (look_.sheet) sheet_.filler.emplace(*look_.sheet, look_.first_place, FitOf(look_));
}

// Whether a text reader, from the glyphs' Unicode and the gaps between them, reads the
// line as it is: plain glyphs (a reader takes the words of emphasized or widened ones
// apart), each gap one space, and none of them a blank or overprinted.
static bool ReadAsItIs(const PrintedPage& page, const PrintedLine& line) {
  const std::u32string& text = line.text;
  std::size_t read = 0;  // of the text, matched so far
  const auto reads = [&](char32_t ch) { return read < text.size() && text[read++] == ch; };
  int next_x = -1;
  for (std::size_t i : line.glyphs) {
    const PrintedGlyph& g = page.glyphs[i];
    if (g.emphasized || g.double_width || g.italic || g.underline || g.script != Script::kNormal ||
        g.mark != Mark::kCharacter) {
      return false;
    }
    const char32_t ch = UnicodeOf(g);
    if (ch == 0 || ch == U' ' || (next_x >= 0 && g.x < next_x)) return false;
    if (next_x >= 0 && g.x > next_x && !reads(U' ')) return false;
    if (!reads(ch)) return false;
    next_x = g.x + g.width;
  }
  return read == text.size();
}

LabelPdfWriter::Drawn LabelPdfWriter::LineTexts(const PrintedPage& page,
                                                const std::vector<PrintedLine>& lines,
                                                std::span<const GlyphCode> codes,
                                                double height) const {
  // The characters line by line, each line a text object of its own. A text reader puts
  // side by side what does not overlap across the page, and would read the notation, left
  // of the indented address and below it, before the address: so a line that ends left of
  // where another starts gets spaces to reach past it, and a blank glyph where they end.
  // A reader finds the words of a line from the glyphs' Unicode and the gaps between them;
  // the lines it would read otherwise (two spaces together, the spaces at the end, bit-image
  // columns, overprinting) carry their text (ActualText).
  int last_start = 0;
  for (const PrintedLine& line : lines) {
    last_start = std::max(last_start, page.glyphs[line.glyphs.front()].x);
  }
  Drawn drawn;
  drawn.used.resize(fonts_.size());
  drawn.lines.reserve(lines.size());
  std::size_t next_code = 0;
  std::string run;  // codes that follow on one another without a gap
  for (const PrintedLine& line : lines) {
    const PrintedGlyph& last = page.glyphs[line.glyphs.back()];
    const int end = last.x + last.width;
    // Past the start, not up to it: a reader takes lines that only touch as side by side.
    const int spaces = end <= last_start ? (last_start - end) / last.width + 1 : 0;
    const bool spelled = spaces > 0 || !ReadAsItIs(page, line);
    std::string c;
    c.reserve(96 + (spelled ? 4 * line.text.size() + 4 * static_cast<std::size_t>(spaces) : 0) +
              3 * line.glyphs.size());
    c += "BT\n";
    if (spelled) {
      c += "/Span << /ActualText <FEFF";
      for (char32_t ch : line.text) AppendUtf16Hex(c, ch);
      for (int i = 0; i < spaces; ++i) AppendUtf16Hex(c, U' ');
      c += "> >> BDC\n";
    }
    std::size_t font = SIZE_MAX;    // none yet
    double line_x = 0, line_y = 0;  // where the last Td put the line
    int next_x = -1;
    const auto flush = [&] {
      if (run.empty()) return;
      c += '<';
      c += run;
      c += "> Tj\n";
      run.clear();
    };
    for (std::size_t i : line.glyphs) {
      const PrintedGlyph& g = page.glyphs[i];
      const auto [f, code] = codes[next_code++];
      if (f != font || g.x != next_x) {
        flush();
        if (f != font) {
          c += "/D";
          c += std::to_string(f);
          c += " 72 Tf\n";
          font = f;
        }
        const double x = static_cast<double>(g.x) / kDotsPerInchX * kPoints;
        const double y = height - (static_cast<double>(g.y) / kDotsPerInchY + kBaseline) * kPoints;
        AppendPdfNumbers(c, {x - line_x, y - line_y});
        c += "Td\n";
        line_x = x;
        line_y = y;
      }
      drawn.used[f] = true;
      AppendHexByte(run, code);
      next_x = g.x + g.width;
    }
    flush();
    if (spaces > 0) {
      const double blank = (fonts_[font].small ? kSmallTypeSize : kNormalTypeSize) / 2;
      const double x =
          static_cast<double>(end + spaces * last.width) / kDotsPerInchX * kPoints - blank;
      AppendPdfNumbers(c, {x - line_x, 0});
      c += "Td <00> Tj\n";
    }
    if (spelled) c += "EMC\n";
    c += "ET\n";
    drawn.lines.push_back(std::move(c));
  }
  return drawn;
}

// Where the run of lines from i on that were on the page before ends; i when line i was not.
static std::size_t RunEnd(const std::vector<std::string>& lines, std::size_t i,
                          const std::vector<std::string>& last) {
  while (i < lines.size() && std::find(last.begin(), last.end(), lines[i]) != last.end()) ++i;
  return i;
}

void LabelPdfWriter::AddPart(Shared& shared, int form) {
  shared.parts.push_back(-form);
  if (std::find(shared.forms.begin(), shared.forms.end(), form) == shared.forms.end()) {
    shared.forms.push_back(form);
  }
}

int LabelPdfWriter::KnownForm(const std::vector<std::string>& lines, std::size_t i,
                              std::size_t j) const {
  std::size_t size = 0;
  for (std::size_t k = i; k < j; ++k) size += lines[k].size();
  // Most often the run the page before drew as a form: found without joining its lines.
  if (last_form_ != 0 && last_form_key_.size() == size) {
    std::size_t at = 0, k = i;
    for (; k < j && last_form_key_.compare(at, lines[k].size(), lines[k]) == 0; ++k) {
      at += lines[k].size();
    }
    if (k == j) return last_form_;
  }
  std::string key;
  key.reserve(size);
  for (std::size_t k = i; k < j; ++k) key += lines[k];
  const auto form = forms_.find(key);
  return form == forms_.end() ? 0 : form->second;
}

std::optional<LabelPdfWriter::Shared> LabelPdfWriter::KnownShared(
    const Drawn& drawn, const std::vector<std::string>& last) const {
  const std::vector<std::string>& lines = drawn.lines;
  Shared shared;
  shared.parts.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size();) {
    const std::size_t j = RunEnd(lines, i, last);
    if (j == i) {
      shared.parts.push_back(static_cast<int>(i++));
      continue;
    }
    const int form = KnownForm(lines, i, j);
    if (form == 0) return std::nullopt;
    AddPart(shared, form);
    i = j;
  }
  return shared;
}

LabelPdfWriter::Shared LabelPdfWriter::ShareLines(const Drawn& drawn, const Drawn* before,
                                                  PdfUpdate& update) {
  // Lines that were on the page before, in the same place, are likely on the next one too
  // (the return address): each run of them is drawn once, as a form that every page with
  // the same run refers to.
  const std::vector<std::string>& lines = drawn.lines;
  const std::vector<std::string>& last = before ? before->lines : last_lines_;
  Shared shared;
  shared.parts.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size();) {
    const std::size_t j = RunEnd(lines, i, last);
    if (j == i) {
      shared.parts.push_back(static_cast<int>(i++));
      continue;
    }
    int form = KnownForm(lines, i, j);
    if (form != last_form_ || form == 0) {
      std::string key;
      for (std::size_t k = i; k < j; ++k) key += lines[k];
      if (form == 0) {
        if (forms_.size() == kMostForms) {
          forms_.clear();  // those of runs gone by
          ++forms_cleared_;
        }
        std::string d = "/Type /XObject /Subtype /Form /BBox [-10000 -10000 10000 10000] ";
        d += FontResources(drawn.used, {});
        form = pdf_.NewObject();
        update.Stream(form, key, false, d);
        forms_.emplace(key, form);
      }
      last_form_ = form;
      last_form_key_ = std::move(key);
    }
    AddPart(shared, form);
    i = j;
  }
  return shared;
}

void LabelPdfWriter::AppendPageText(std::string& c, const Drawn& drawn, const Shared& shared) {
  for (int part : shared.parts) {
    if (part >= 0) {
      c += drawn.lines[static_cast<std::size_t>(part)];
    } else {
      c += "/R";
      c += std::to_string(-part);
      c += " Do\n";
    }
  }
}

std::string LabelPdfWriter::FontResources(const std::vector<bool>& used,
                                          const std::vector<int>& forms) const {
  std::string d;
  d.reserve(48 + 24 * (used.size() + forms.size()));
  d += "/Resources << /Font <<";
  for (std::size_t f = 0; f < used.size(); ++f) {
    if (!used[f]) continue;
    d += " /D";
    d += std::to_string(f);
    d += ' ';
    d += std::to_string(fonts_[f].object);
    d += " 0 R";
  }
  d += " >>";
  if (!forms.empty()) {
    d += " /XObject <<";
    for (int form : forms) {
      const std::string number = std::to_string(form);
      d += " /R";
      d += number;
      d += ' ';
      d += number;
      d += " 0 R";
    }
    d += " >>";
  }
  d += " >>";
  return d;
}

void LabelPdfWriter::WritePage(const PrintedPage& page, PageWork& work, const Drawn* before,
                               bool known, PdfUpdate& update) {
  if (page.overfull) throw std::runtime_error(kOverfullPageError);
  pdf_.tree.DropBlank();  // the first real page takes the blank one's place
  if (sheet_.filler) {
    WriteOnSheet(page, work.drawn, before, update);
    return;
  }
  // The objects numbered, in order, here; the page's stream, unless made already, and
  // its dictionary laid out on the workers afterwards.
  LaterPage& later = work.later;
  later.page = &page;
  later.drawn = &work.drawn;
  if (!known) later.shared = ShareLines(work.drawn, before, update);
  later.parent = pdf_.tree.LeafForNewPage(update, pdf_.next_object);
  later.object = pdf_.NewObject();
  later.contents = pdf_.NewObject();
  if (known) {
    later.laid_out_contents = LaidOutPackedStream(later.contents, work.packed, {});
    later.laid_out_object =
        LaidOutObject(later.object, PageDictionary(later, work.box_and_resources));
  }
  update.LaidOut(later.contents, &later.laid_out_contents);
  update.LaidOut(later.object, &later.laid_out_object);
  pdf_.tree.Add(later.object);
}

void LabelPdfWriter::PackKnown(std::span<const PrintedPage> pages, std::vector<PageWork>& work,
                               std::size_t k) const {
  if (sheet_.filler || !work[k].coded || (k > 0 && !work[k - 1].coded)) return;
  std::optional<Shared> shared =
      KnownShared(work[k].drawn, k > 0 ? work[k - 1].drawn.lines : last_lines_);
  if (!shared) return;
  LaterPage& later = work[k].later;
  later.page = &pages[k];
  later.drawn = &work[k].drawn;
  later.shared = std::move(*shared);
  // Written for every page: quick over small.
  work[k].packed = Deflated(PageContents(later), true);
  work[k].box_and_resources = PageBoxAndResources(later);
  work[k].known = true;
}

void LabelPdfWriter::LayOutPage(LaterPage& later) const {
  if (!later.page) return;
  // Written for every page: quick over small.
  later.laid_out_contents = LaidOutStream(later.contents, PageContents(later), true, {});
  later.laid_out_object =
      LaidOutObject(later.object, PageDictionary(later, PageBoxAndResources(later)));
}

std::string LabelPdfWriter::PageContents(const LaterPage& later) const {
  const LabelSheet sheet = SheetOf(*later.page);
  const double height = sheet.height * kPoints;
  const Drawn& drawn = *later.drawn;
  std::size_t size = 64;
  for (const std::string& line : drawn.lines) size += line.size();
  std::string c;
  c.reserve(size + (look_.outline ? 256 : 0));
  c += PdfMove(look_.offset_x, look_.offset_y);
  if (look_.outline) {
    const double w = kOutlineWidth * kPoints;
    c += "q ";
    AppendPdfNumbers(c, {kOutlineGrey});
    c += "G ";
    AppendPdfNumbers(c, {w / 2, w / 2, sheet.width * kPoints - w, height - w});
    c += "re S\n";
    for (double split : LabelSplits(sheet)) {
      AppendPdfNumbers(c, {0, height - split * kPoints});
      c += "m ";
      AppendPdfNumbers(c, {sheet.width * kPoints, height - split * kPoints});
      c += "l S\n";
    }
    c += "Q\n";
  }
  AppendPageText(c, drawn, later.shared);
  return c;
}

std::string LabelPdfWriter::PageBoxAndResources(const LaterPage& later) const {
  const LabelSheet sheet = SheetOf(*later.page);
  std::string d = " 0 R /MediaBox [0 0 ";
  AppendPdfNumbers(d, {sheet.width * kPoints, sheet.height * kPoints});
  d += "] ";
  d += FontResources(later.drawn->used, later.shared.forms);
  d += " /Contents ";
  return d;
}

std::string LabelPdfWriter::PageDictionary(const LaterPage& later,
                                           const std::string& box_and_resources) const {
  const std::string parent = std::to_string(later.parent);
  const std::string contents = std::to_string(later.contents);
  std::string d;
  d.reserve(48 + box_and_resources.size());
  d += "<< /Type /Page /Parent ";
  d += parent;
  d += box_and_resources;
  d += contents;
  d += " 0 R >>";
  return d;
}

void LabelPdfWriter::WriteOnSheet(const PrintedPage& page, const Drawn& drawn, const Drawn* before,
                                  PdfUpdate& update) {
  const SheetTemplate& t = sheet_.filler->sheet();
  const double paper_height = t.paper.height * kPoints;
  const std::string offset = PdfMove(look_.offset_x, look_.offset_y);
  const LabelOnSheet on = sheet_.filler->Place(page);
  if (on.new_sheet || sheet_.page == 0) {
    if (sheet_.page != 0 && sheet_.changed) {
      sheet_.Flush(pdf_, update);
      WriteSheetPage(update);  // its last version
    }
    sheet_.Begin(pdf_, update);
    sheet_fonts_.clear();
    sheet_forms_.clear();
    if (look_.outline) {
      if (sheet_.outline == 0) {
        sheet_.outline = pdf_.NewObject();
        const double w = kOutlineWidth * kPoints;
        std::string c = "q " + offset;
        AppendPdfNumbers(c, {kOutlineGrey});
        c += "G ";
        AppendPdfNumbers(c, {w});
        c += "w\n";
        for (const SheetPlace& label : SheetLabels(t)) {
          AppendPdfNumbers(c, {label.x * kPoints + w / 2,
                               paper_height - (label.y + label.height) * kPoints + w / 2,
                               label.width * kPoints - w, label.height * kPoints - w});
          c += "re\n";
        }
        update.Stream(sheet_.outline, c + "S Q\n");
      }
      sheet_.contents.push_back(sheet_.outline);
    }
  }
  const double height = static_cast<double>(page.length) / kDotsPerInchY * kPoints;
  std::string c = "q " + offset;
  AppendPdfNumbers(
      c,
      {on.scale, 0, 0, on.scale, on.x * kPoints, paper_height - on.y * kPoints - on.scale * height},
      5);
  c += "cm\n";
  const Shared shared = ShareLines(drawn, before, update);
  for (int form : shared.forms) {
    if (std::find(sheet_forms_.begin(), sheet_forms_.end(), form) == sheet_forms_.end()) {
      sheet_forms_.push_back(form);
    }
  }
  AppendPageText(c, drawn, shared);
  const std::vector<bool>& used = drawn.used;
  sheet_.drawing += c + "Q\n";
  if (sheet_fonts_.size() < used.size()) sheet_fonts_.resize(used.size());
  for (std::size_t f = 0; f < used.size(); ++f) sheet_fonts_[f] = sheet_fonts_[f] || used[f];
  sheet_.changed = true;
}

void LabelPdfWriter::WriteSheetPage(PdfUpdate& update) {
  sheet_.Write(update, FontResources(sheet_fonts_, sheet_forms_));
}

void LabelPdfWriter::WriteChanged(PdfUpdate& update) {
  if (sheet_.changed) {
    sheet_.Flush(pdf_, update);
    WriteSheetPage(update);
  }
  for (DotFont& font : fonts_) {
    if (!font.changed) continue;
    WriteFont(font, update);
    font.changed = false;
  }
}

std::string LabelPdfWriter::Append(std::span<const PrintedPage> pages) {
  if (started() && pages.empty()) return {};
  for (const PrintedPage& page : pages) {
    if (page.overfull) throw std::runtime_error(kOverfullPageError);
  }
  Checkpoint& c = before_last_;
  c.pdf = pdf_;
  c.fonts.clear();
  c.bboxes.clear();
  for (const DotFont& font : fonts_) {
    c.fonts.emplace_back(font.glyphs.size(), font.changed);
    c.bboxes.push_back({font.bbox[0], font.bbox[1], font.bbox[2], font.bbox[3]});
  }
  c.sheet = sheet_;
  c.sheet_fonts = sheet_fonts_;
  c.sheet_forms = sheet_forms_;
  c.last_lines = last_lines_;
  c.forms = forms_;
  sheet_.drawing.clear();
  const bool first = !started();
  PdfUpdate update = pdf_.Begin();
  if (first) {
    pdf_.next_object = kDot + 1;
    const double r = kDotDiameter / 2 * kGlyphUnits;
    std::string form = "/Type /XObject /Subtype /Form /BBox [";
    AppendPdfNumbers(form, {-r, -r, r, r}, 2);
    update.Stream(kDot, DotPath(), false, form + "]");
    if (pages.empty()) pdf_.tree.AddBlankPage(update, pdf_.next_object, look_.sheet);
  }
  // The pages drawn on the workers, and each, as soon as it and the page before are,
  // packed there too when the forms of the lines they share are made already; then put in
  // the update in order, their objects numbered; then the rest laid out on the workers.
  // What the last Append drew is let go on the workers too, each page's by the thread
  // that draws the page in its place.
  const std::size_t n = pages.size();
  std::vector<PageWork>& work = work_;
  if (work.size() < n) work.resize(n);
  std::vector<std::atomic<int>> drawn(n);  // of the page and the one before
  ForEachOnWorkers(n, [&](std::size_t k) {
    work[k] = PageWork{};
    Draw(pages[k], work[k]);
    if (k == 0 || drawn[k].fetch_add(1) == 1) PackKnown(pages, work, k);
    if (k + 1 < n && drawn[k + 1].fetch_add(1) == 1) PackKnown(pages, work, k + 1);
  });
  const std::vector<std::size_t> rest = WritePages(pages, work, update);
  ForEachOnWorkers(rest.size(), [&](std::size_t i) { LayOutPage(work[rest[i]].later); });
  WriteChanged(update);
  std::string out = pdf_.Finish(update);
  if (n > 0) last_lines_ = std::move(work[n - 1].drawn.lines);
  if (work.size() > kKeptPages) work = {};  // a whole document at once, say
  return out;
}

double LabelPdfWriter::HeightOf(const PrintedPage& page) const {
  return sheet_.filler ? static_cast<double>(page.length) / kDotsPerInchY * kPoints
                       : SheetOf(page).height * kPoints;
}

void LabelPdfWriter::Draw(const PrintedPage& page, PageWork& work) const {
  std::vector<PrintedLine> found = PrintedLines(page);
  std::vector<GlyphCode> codes;
  codes.reserve(page.glyphs.size());
  for (const PrintedLine& line : found) {
    for (std::size_t i : line.glyphs) {
      const auto code = codes_.find(GlyphKey(page.glyphs[i]));
      if (code == codes_.end()) {
        work.coded = false;
        work.lines = std::move(found);
        return;
      }
      codes.push_back(code->second);
    }
  }
  work.drawn = LineTexts(page, found, codes, HeightOf(page));
}

std::vector<std::size_t> LabelPdfWriter::WritePages(std::span<const PrintedPage> pages,
                                                    std::vector<PageWork>& work,
                                                    PdfUpdate& update) {
  const unsigned long cleared = forms_cleared_;
  // A page with a glyph that has no code yet is drawn once the codes are given, in order,
  // as they make the fonts.
  for (std::size_t k = 0; k < pages.size(); ++k) {
    PageWork& w = work[k];
    if (w.coded) continue;
    std::vector<GlyphCode> codes;
    for (const PrintedLine& line : w.lines) {
      for (std::size_t i : line.glyphs) codes.push_back(CodeOf(pages[k].glyphs[i], update));
    }
    w.drawn = LineTexts(pages[k], w.lines, codes, HeightOf(pages[k]));
  }
  // A page packed already used the forms there were; it is packed again here when they
  // were forgotten since.
  std::vector<std::size_t> rest;
  for (std::size_t k = 0; k < pages.size(); ++k) {
    const bool known = work[k].known && forms_cleared_ == cleared;
    WritePage(pages[k], work[k], k > 0 ? &work[k - 1].drawn : nullptr, known, update);
    if (!known) rest.push_back(k);
  }
  return rest;
}

void LabelPdfWriter::UndoLastAppend() {
  const Checkpoint& c = before_last_;
  for (std::size_t f = 0; f < fonts_.size(); ++f) {
    DotFont& font = fonts_[f];
    const std::size_t kept = f < c.fonts.size() ? c.fonts[f].first : 0;
    for (std::size_t i = kept; i < font.glyphs.size(); ++i) codes_.erase(font.glyphs[i]);
    font.glyphs.resize(kept);
    font.procedures.resize(kept);
    if (f < c.fonts.size()) {
      font.changed = c.fonts[f].second;
      std::copy(c.bboxes[f].begin(), c.bboxes[f].end(), font.bbox);
    }
  }
  fonts_.resize(c.fonts.size());
  pdf_ = c.pdf;
  sheet_ = c.sheet;
  sheet_fonts_ = c.sheet_fonts;
  sheet_forms_ = c.sheet_forms;
  last_lines_ = c.last_lines;
  forms_ = c.forms;
  last_form_ = 0;
  sheet_.changed = false;
}

}  // namespace lablox
