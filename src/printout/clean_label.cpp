#include "printout/clean_label.h"

#include <pango/pangocairo.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <utility>

#include "platform/cp437.h"
#include "printout/printed_lines.h"

namespace lablox {

namespace {

constexpr double kPointsAnInch = 72;
constexpr double kSizeStep = 0.5;        // points, as a block steps down
constexpr double kRuleWidth = 0.5;       // points
constexpr double kRuleGap = 2.5;         // points above and below the rule
constexpr double kBlockGap = 3;          // points between blocks without a rule
constexpr std::size_t kRuleLength = 20;  // a line of one character this long is the rule

std::u32string TrimmedEnd(std::u32string text) {
  while (!text.empty() && text.back() == U' ') text.pop_back();
  return text;
}

bool IsRule(const std::u32string& text) {
  return text.size() >= kRuleLength && text.front() != U' ' &&
         std::all_of(text.begin(), text.end(), [&](char32_t c) { return c == text.front(); });
}

// The blocks' lines keep the blank lines between them, counted by the block's line pitch.
struct BlockReader {
  std::vector<CleanLine>* lines;
  int last_y = -1;
  int pitch = 0;  // 1/216 inch
  void Add(const PrintedPage& page, const PrintedLine& line, std::u32string text, int min_x) {
    const PrintedGlyph& first = page.glyphs[line.glyphs.front()];
    if (last_y >= 0 && pitch > 0) {
      const long blanks = std::lround(static_cast<double>(first.y - last_y) / pitch) - 1;
      for (long i = 0; i < blanks; ++i) lines->emplace_back();
    }
    last_y = first.y;
    CleanLine out;
    // A line that begins further in than the block keeps that much as spaces.
    const long lead =
        first.width > 0 ? std::lround(static_cast<double>(first.x - min_x) / first.width) : 0;
    out.text.append(static_cast<std::size_t>(std::max(0L, lead)), ' ');
    for (char32_t c : text) AppendUtf8(out.text, c);
    for (std::size_t i : line.glyphs) out.bold = out.bold || page.glyphs[i].emphasized;
    lines->push_back(std::move(out));
  }
};

}  // namespace

namespace {

CleanLabelText ReadTextOf(const PrintedPage& page) {
  CleanLabelText label;
  const std::vector<PrintedLine> lines = PrintedLines(page);
  enum class Kind { kReturn, kRule, kAddressee, kNotation, kNone };
  std::vector<Kind> kinds;
  int addressee_x = kPrintableWidth;
  for (const PrintedLine& line : lines) {
    const std::u32string text = TrimmedEnd(line.text);
    bool wide = false;
    bool super = false;
    for (std::size_t i : line.glyphs) {
      wide = wide || page.glyphs[i].double_width;
      super = super || page.glyphs[i].script == Script::kSuper;
    }
    Kind kind = Kind::kNotation;
    if (text.empty()) {
      kind = Kind::kNone;
    } else if (wide) {
      kind = Kind::kAddressee;
      addressee_x = std::min(addressee_x, page.glyphs[line.glyphs.front()].x);
    } else if (IsRule(text)) {
      kind = Kind::kRule;
    } else if (super || std::find(kinds.begin(), kinds.end(), Kind::kAddressee) == kinds.end()) {
      kind = Kind::kReturn;
    }
    kinds.push_back(kind);
  }
  BlockReader ret{&label.return_address, -1, kDotsPerInchY / 18};
  BlockReader addressee{&label.addressee, -1, kDotsPerInchY / 8};
  BlockReader notation{&label.notation, -1, kDotsPerInchY / 8};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::u32string text = TrimmedEnd(lines[i].text);
    switch (kinds[i]) {
      case Kind::kReturn:
        ret.Add(page, lines[i], text, 0);
        break;
      case Kind::kRule:
        label.rule = true;
        break;
      case Kind::kAddressee:
        addressee.Add(page, lines[i], text, addressee_x);
        break;
      case Kind::kNotation:
        notation.Add(page, lines[i], text, 0);
        break;
      case Kind::kNone:
        break;
    }
  }
  return label;
}

bool AnyBold(const std::vector<CleanLine>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const CleanLine& l) { return l.bold; });
}

std::vector<CleanLine> BlockOf(const std::vector<std::string>& lines, bool bold, bool indent_off) {
  std::vector<CleanLine> out;
  std::size_t indent = std::string::npos;
  for (const std::string& line : lines) {
    const std::size_t end = line.find_last_not_of(' ');
    out.push_back({end == std::string::npos ? std::string() : line.substr(0, end + 1), bold});
    if (end != std::string::npos) indent = std::min(indent, line.find_first_not_of(' '));
  }
  while (!out.empty() && out.back().text.empty()) out.pop_back();
  const auto first =
      std::find_if(out.begin(), out.end(), [](const CleanLine& l) { return !l.text.empty(); });
  out.erase(out.begin(), first);
  if (indent_off && indent != std::string::npos) {
    for (CleanLine& line : out) line.text.erase(0, std::min(indent, line.text.size()));
  }
  return out;
}

}  // namespace

CleanLabelText CleanTextOf(const PrintedPage& page) {
  CleanLabelText read = ReadTextOf(page);
  if (!page.told_text) return read;
  // A block told takes the place of the page's, its lines bold where the page's block is
  // (the label is struck bold whole); a block told empty is the page's.
  const CleanLabelText& told = *page.told_text;
  for (auto [from, to] :
       {std::pair{&told.return_address, &read.return_address},
        std::pair{&told.addressee, &read.addressee}, std::pair{&told.notation, &read.notation}}) {
    if (from->empty()) continue;
    const bool bold = AnyBold(*to);
    *to = *from;
    if (bold) {
      for (CleanLine& line : *to) line.bold = true;
    }
  }
  return read;
}

CleanLabelText CleanTextOfLines(const std::vector<std::string>& return_address,
                                const std::vector<std::string>& addressee,
                                const std::vector<std::string>& notation, bool bold) {
  CleanLabelText label;
  label.return_address = BlockOf(return_address, bold, false);
  label.addressee = BlockOf(addressee, bold, true);
  label.notation = BlockOf(notation, bold, false);
  return label;
}

std::string CodePointName(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  // The character's Unicode name where ICU has one (a private use character has none).
  char name[128];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = u_charName(static_cast<UChar32>(c), U_UNICODE_CHAR_NAME, name,
                                    static_cast<int32_t>(sizeof name), &status);
  if (U_FAILURE(status) || length <= 0 || length >= static_cast<int32_t>(sizeof name)) {
    return code;
  }
  return std::string(code) + " " + std::string(name, static_cast<std::size_t>(length));
}

namespace {

// A block's box as laid out, in points: the union of its ink and its logical extents, from
// the layout's origin.
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double width() const { return x1 - x0; }
  double height() const { return y1 - y0; }
};

Box BoxOf(const PangoRectangle& ink, const PangoRectangle& logical) {
  const double s = PANGO_SCALE;
  Box box;
  box.x0 = std::min(ink.x, logical.x) / s;
  box.y0 = std::min(ink.y, logical.y) / s;
  box.x1 = std::max(ink.x + ink.width, logical.x + logical.width) / s;
  box.y1 = std::max(ink.y + ink.height, logical.y + logical.height) / s;
  return box;
}

struct GObjectDeleter {
  void operator()(void* p) const {
    if (p) g_object_unref(p);
  }
};
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectDeleter>;

struct SetBlock {
  LayoutPtr layout;
  Box box;
  std::vector<double> line_widths;  // each line's box width
  double size = 0;
  // Or the same lines set at another size, drawn scaled by this much: with metrics and
  // outlines unhinted and glyphs placed unrounded, a block's measures go with its size.
  std::shared_ptr<SetBlock> base;
  double scale = 1;
  PangoLayout* drawn() const { return base ? base->layout.get() : layout.get(); }
};

}  // namespace

struct CleanPainter::Impl {
  std::string font;
  double inset = kDefaultInset;
  PangoContext* context = nullptr;
  // The return address as last set, by size, and its recording for each.
  std::string return_key;
  std::map<double, cairo_surface_t*> recordings;
  std::map<double, std::shared_ptr<SetBlock>> return_blocks;

  PangoFontDescription* description = nullptr;  // the font's, parsed once

  ~Impl() {
    ClearRecordings();
    if (description) pango_font_description_free(description);
    if (context) g_object_unref(context);
  }
  void ClearRecordings() {
    for (auto& [size, surface] : recordings) cairo_surface_destroy(surface);
    recordings.clear();
    return_blocks.clear();
  }

  std::shared_ptr<SetBlock> Set(const std::vector<CleanLine>& lines, double size) {
    auto block = std::make_shared<SetBlock>();
    block->size = size;
    block->layout.reset(pango_layout_new(context));
    std::string text;
    PangoAttrList* attrs = pango_attr_list_new();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) text += '\n';
      const auto start = static_cast<guint>(text.size());
      text += lines[i].text;
      if (lines[i].bold) {
        PangoAttribute* bold = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
        bold->start_index = start;
        bold->end_index = static_cast<guint>(text.size());
        pango_attr_list_insert(attrs, bold);
      }
    }
    if (!description) description = pango_font_description_from_string(font.c_str());
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    pango_layout_set_font_description(block->layout.get(), description);
    pango_layout_set_text(block->layout.get(), text.data(), static_cast<int>(text.size()));
    pango_layout_set_attributes(block->layout.get(), attrs);
    pango_attr_list_unref(attrs);
    PangoRectangle ink, logical;
    pango_layout_get_extents(block->layout.get(), &ink, &logical);
    block->box = lines.empty() ? Box{} : BoxOf(ink, logical);
    for (int i = 0; i < pango_layout_get_line_count(block->layout.get()); ++i) {
      pango_layout_line_get_extents(pango_layout_get_line_readonly(block->layout.get(), i), &ink,
                                    &logical);
      block->line_widths.push_back(BoxOf(ink, logical).width());
    }
    return block;
  }

  std::shared_ptr<SetBlock> SetReturn(const std::vector<CleanLine>& lines, double size) {
    std::string key;
    for (const CleanLine& line : lines) key += line.text + (line.bold ? "\x01\n" : "\n");
    if (key != return_key) {
      ClearRecordings();
      return_key = key;
    }
    auto& block = return_blocks[size];
    if (!block) block = Set(lines, size);
    return block;
  }

  // The blocks set for the label being fitted and drawn, by block and size: a label sets
  // each once.
  std::map<std::pair<const void*, double>, std::shared_ptr<SetBlock>> memo;
  // Blocks met on many labels (the notation), kept by their lines and size, a few at most.
  static constexpr std::size_t kMostKept = 64;
  std::map<std::pair<std::string, double>, std::shared_ptr<SetBlock>> kept;
  std::shared_ptr<SetBlock> SetKept(const std::vector<CleanLine>& lines, double size) {
    std::string key;
    for (const CleanLine& line : lines) key += line.text + (line.bold ? "\x01\n" : "\n");
    auto found = kept.find({key, size});
    if (found != kept.end()) return found->second;
    if (kept.size() >= kMostKept) kept.clear();
    return kept.emplace(std::pair{std::move(key), size}, Set(lines, size)).first->second;
  }

  std::shared_ptr<SetBlock> SetOnce(const std::vector<CleanLine>& lines, double size,
                                    bool keep = false) {
    auto& block = memo[{&lines, size}];
    if (block) return block;
    if (lines.empty()) {
      block = std::make_shared<SetBlock>();  // nothing to set or draw
      return block;
    }
    // The lines set at one size are scaled to the others.
    for (const auto& [key, other] : memo) {
      if (key.first != &lines || !other || other->base || !other->layout) continue;
      const double k = size / other->size;
      block = std::make_shared<SetBlock>();
      block->base = other;
      block->scale = k;
      block->size = size;
      block->box = {other->box.x0 * k, other->box.y0 * k, other->box.x1 * k, other->box.y1 * k};
      for (double w : other->line_widths) block->line_widths.push_back(w * k);
      return block;
    }
    block = keep ? SetKept(lines, size) : Set(lines, size);
    return block;
  }
  std::string missing_checked;  // the return address found whole in the fonts

  // The first character of the lines that no font has, if any. A block set whole with no
  // unknown glyph has none.
  std::optional<std::pair<std::size_t, char32_t>> Missing(const std::vector<CleanLine>& lines,
                                                          const SetBlock& whole) {
    if (!whole.drawn() || pango_layout_get_unknown_glyphs_count(whole.drawn()) == 0) {
      return std::nullopt;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      auto line_set = Set({lines[i]}, kAddresseeFloor);
      if (pango_layout_get_unknown_glyphs_count(line_set->layout.get()) == 0) continue;
      const gchar* p = lines[i].text.c_str();
      while (*p) {
        const gunichar c = g_utf8_get_char_validated(p, -1);
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) break;
        std::string one(p, static_cast<std::size_t>(g_utf8_next_char(p) - p));
        auto single = Set({CleanLine{one, lines[i].bold}}, kAddresseeFloor);
        if (pango_layout_get_unknown_glyphs_count(single->layout.get()) > 0) {
          return std::pair{i, static_cast<char32_t>(c)};
        }
        p = g_utf8_next_char(p);
      }
      return std::pair{i, U'\uFFFD'};
    }
    return std::nullopt;
  }
};

CleanPainter::CleanPainter(std::string font, double inset) : impl_(std::make_unique<Impl>()) {
  impl_->font = std::move(font);
  impl_->inset = inset;
  impl_->context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  // The same measures on every surface: no hinting of metrics or outlines.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(impl_->context, options);
  cairo_font_options_destroy(options);
  pango_cairo_context_set_resolution(impl_->context, kPointsAnInch);
  // A unit is a point: glyphs placed to whole ones would stand unevenly apart.
  pango_context_set_round_glyph_positions(impl_->context, FALSE);
}

CleanPainter::~CleanPainter() = default;

std::optional<CleanLayout> CleanPainter::Fit(const CleanLabelText& label, double width,
                                             double height, const std::vector<double>& splits,
                                             CleanProblem* problem) {
  const auto refuse = [&](CleanProblem why) -> std::optional<CleanLayout> {
    if (problem) *problem = why;
    return std::nullopt;
  };
  impl_->memo.clear();  // another label's
  for (const auto& [block, lines] : {std::pair{CleanBlock::kReturnAddress, &label.return_address},
                                     std::pair{CleanBlock::kAddressee, &label.addressee},
                                     std::pair{CleanBlock::kNotation, &label.notation}}) {
    const bool ret = block == CleanBlock::kReturnAddress;
    const double best = block == CleanBlock::kAddressee ? kAddresseeBest : kReturnAddressBest;
    auto whole = ret ? impl_->SetReturn(*lines, best)
                     : impl_->SetOnce(*lines, best, block == CleanBlock::kNotation);
    if (ret && impl_->missing_checked == impl_->return_key) continue;
    if (auto missing = impl_->Missing(*lines, *whole)) {
      return refuse({block, missing->first, true, missing->second});
    }
    if (ret) impl_->missing_checked = impl_->return_key;
  }
  const double in = impl_->inset * kPointsAnInch;
  const double w = width * kPointsAnInch;
  const double room_w = w - 2 * in;
  // The double label: the return address on the upper label, the addressee on the lower.
  const bool two = !splits.empty();
  const double upper_bottom = (two ? splits[0] : height) * kPointsAnInch;
  const double lower_top = two ? upper_bottom : 0;
  const double lower_bottom = (two && splits.size() > 1 ? splits[1] : height) * kPointsAnInch;

  // The largest size from best to floor at which every line is narrow enough.
  const auto widest_fit = [&](const std::vector<CleanLine>& lines, double best, double floor,
                              CleanBlock block, bool ret, double& size) -> bool {
    const bool keep = block == CleanBlock::kNotation;
    for (size = best; size >= floor - 1e-9; size -= kSizeStep) {
      auto set = ret ? impl_->SetReturn(lines, size) : impl_->SetOnce(lines, size, keep);
      if (set->box.width() <= room_w) return true;
    }
    size = floor;
    auto set = ret ? impl_->SetReturn(lines, size) : impl_->SetOnce(lines, size, keep);
    for (std::size_t i = 0; i < set->line_widths.size(); ++i) {
      if (set->line_widths[i] > room_w) {
        if (problem) *problem = {block, i};
        return false;
      }
    }
    if (problem) *problem = {block, 0};
    return false;
  };
  CleanLayout out;
  if (!widest_fit(label.return_address, kReturnAddressBest, kReturnAddressFloor,
                  CleanBlock::kReturnAddress, true, out.return_size) ||
      !widest_fit(label.addressee, kAddresseeBest, kAddresseeFloor, CleanBlock::kAddressee, false,
                  out.addressee_size)) {
    return std::nullopt;
  }
  double notation_size = out.return_size;
  if (!widest_fit(label.notation, kReturnAddressBest, kReturnAddressFloor, CleanBlock::kNotation,
                  false, notation_size)) {
    return std::nullopt;
  }
  const double rule_room = label.rule ? 2 * kRuleGap + kRuleWidth : kBlockGap;
  // Too tall: the addressee steps down first while it is large, then the return address
  // down to 7 points, then both to their floors.
  for (;;) {
    const Box r = label.return_address.empty()
                      ? Box{}
                      : impl_->SetReturn(label.return_address, out.return_size)->box;
    const Box a = impl_->SetOnce(label.addressee, out.addressee_size)->box;
    const Box n = impl_->SetOnce(label.notation, notation_size, true)->box;
    const double notation_room = label.notation.empty() ? 0 : n.height() + kBlockGap;
    bool fits = false;
    if (two) {
      fits = r.height() <= upper_bottom - 2 * in && a.height() <= lower_bottom - lower_top - 2 * in;
    } else {
      fits = r.height() + rule_room + a.height() + notation_room <= upper_bottom - 2 * in;
    }
    if (fits) {
      out.return_x = in - r.x0;
      out.return_y = in - r.y0;
      out.rule_left = in;
      out.rule_right = w - in;
      out.rule_y = in + r.height() + kRuleGap + kRuleWidth / 2;
      double top = two ? lower_top + in : in + r.height() + rule_room;
      double bottom = two ? lower_bottom - in : upper_bottom - in - notation_room;
      out.addressee_x = in + (room_w - a.width()) / 2 - a.x0;
      out.addressee_y = top + (bottom - top - a.height()) / 2 - a.y0;
      out.notation_size = notation_size;
      out.notation_x = in - n.x0;
      out.notation_y = upper_bottom - in - n.height() - n.y0;
      return out;
    }
    const bool ret_large = out.return_size > 7 + 1e-9;
    const bool addr_large = out.addressee_size > 12 + 1e-9;
    if (addr_large) {
      // The block's height goes with its size: straight to about where it fits, not below
      // 12 points while the return address may still step down.
      const double room = two ? lower_bottom - lower_top - 2 * in
                              : upper_bottom - 2 * in - r.height() - rule_room - notation_room;
      double size = out.addressee_size - kSizeStep;
      if (a.height() > 0 && room > 0) {
        size = std::min(size,
                        std::floor(out.addressee_size * room / a.height() / kSizeStep) * kSizeStep);
      }
      out.addressee_size = std::max(size, 12.0);
    } else if (!ret_large && out.addressee_size > kAddresseeFloor + 1e-9) {
      out.addressee_size -= kSizeStep;
    } else if (out.return_size > kReturnAddressFloor + 1e-9) {
      out.return_size -= kSizeStep;
      notation_size = std::min(notation_size, out.return_size);
    } else if (out.addressee_size > kAddresseeFloor + 1e-9) {
      out.addressee_size -= kSizeStep;
    } else {
      const bool addressee_short = two && r.height() <= upper_bottom - 2 * in;
      return refuse(
          {addressee_short || !two ? CleanBlock::kAddressee : CleanBlock::kReturnAddress,
           (addressee_short || !two ? label.addressee.size() : label.return_address.size()) - 1});
    }
  }
}

SetLabel CleanPainter::Set(const CleanLabelText& label, double width, double height,
                           const std::vector<double>& splits) {
  SetLabel set;
  set.inset = impl_->inset * kPointsAnInch;
  set.rule_width = kRuleWidth;
  std::optional<CleanLayout> fit = Fit(label, width, height, splits);
  if (fit) {
    set.at = *fit;
  } else {
    // Set anyway at the floors, never drawn past the inset.
    const double in = set.inset;
    set.clipped = true;
    set.at.return_size = kReturnAddressFloor;
    set.at.addressee_size = kAddresseeFloor;
    set.at.notation_size = kReturnAddressFloor;
    set.at.return_x = set.at.return_y = in;
    set.at.addressee_x = in;
    set.at.addressee_y =
        splits.empty() ? height * kPointsAnInch / 2 : splits[0] * kPointsAnInch + in;
  }
  if (!label.return_address.empty()) {
    set.return_address = impl_->SetReturn(label.return_address, set.at.return_size)->layout.get();
  }
  if (!label.addressee.empty()) {
    auto block = impl_->SetOnce(label.addressee, set.at.addressee_size);
    set.addressee = block->drawn();
    set.addressee_scale = block->scale;
  }
  if (!label.notation.empty()) {
    auto block = impl_->SetOnce(label.notation, set.at.notation_size, true);
    set.notation = block->drawn();
    set.notation_scale = block->scale;
  }
  return set;
}

void CleanPainter::Draw(cairo_t* cr, const CleanLabelText& label, double width, double height,
                        const std::vector<double>& splits) {
  const SetLabel set = Set(label, width, height, splits);
  const CleanLayout* fit = &set.at;
  cairo_save(cr);
  if (set.clipped) {
    const double in = set.inset;
    cairo_rectangle(cr, in, in, width * kPointsAnInch - 2 * in, height * kPointsAnInch - 2 * in);
    cairo_clip(cr);
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  if (set.return_address) {
    auto block = impl_->SetReturn(label.return_address, fit->return_size);
    cairo_surface_t*& recording = impl_->recordings[fit->return_size];
    if (!recording) {
      // Recorded once, drawn on every label from the recording.
      cairo_rectangle_t extents{block->box.x0, block->box.y0, block->box.width(),
                                block->box.height()};
      recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
      cairo_t* rc = cairo_create(recording);
      cairo_set_source_rgb(rc, 0, 0, 0);
      pango_cairo_show_layout(rc, block->layout.get());
      cairo_destroy(rc);
    }
    cairo_set_source_surface(cr, recording, fit->return_x, fit->return_y);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
  }
  if (label.rule) {
    cairo_set_line_width(cr, kRuleWidth);
    cairo_move_to(cr, fit->rule_left, fit->rule_y);
    cairo_line_to(cr, fit->rule_right, fit->rule_y);
    cairo_stroke(cr);
  }
  for (const auto& [layout, x, y, scale] :
       {std::tuple{set.addressee, fit->addressee_x, fit->addressee_y, set.addressee_scale},
        std::tuple{set.notation, fit->notation_x, fit->notation_y, set.notation_scale}}) {
    if (!layout) continue;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  impl_->memo.clear();
}

}  // namespace lablox
