/*
 * Reads glabels' XML template files and turns their templates into entries, which hold either a
 * sheet to print on or the reason there is none. While expat walks the text, Start gathers a
 * template's attributes, label and grids in the shared Walk, and End hands them to EntryOf once
 * the template closes. Lengths become inches as they are read, so the later checks compare like
 * with like. Entries for equivalent parts come out of the parser with neither sheet nor refusal,
 * so ResolveGlabelsEquivalents has to run on the collected entries before they are looked up or
 * listed.
 */
#include "printout/glabels_templates.h"

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>

namespace lablox {

namespace {

// The slack a maker's rounded figures may take when they add up to the paper.
constexpr double kSlack = 0.5 / 25.4;

using Attributes = std::map<std::string, std::string, std::less<>>;

// expat passes names and values by turns, ended by a null pointer. They are copied because its
// strings last no longer than the handler call, while a template's are needed until its end tag.
Attributes AttributesOf(const XML_Char** pairs) {
  Attributes a;
  for (int i = 0; pairs[i] != nullptr && pairs[i + 1] != nullptr; i += 2)
    a[pairs[i]] = pairs[i + 1];
  return a;
}

// A missing attribute reads as an empty one, so callers test for empty alone.
std::string Get(const Attributes& a, std::string_view key) {
  const auto it = a.find(key);
  return it == a.end() ? std::string() : it->second;
}

// A length attribute, or nothing when it is missing or not a length.
std::optional<double> LengthOf(const Attributes& a, std::string_view key) {
  const auto it = a.find(key);
  if (it == a.end()) return std::nullopt;
  return GlabelsLength(it->second);
}

// Four significant digits without trailing zeros: 1.5 gives "1.5 in" and 2.0 gives "2 in".
std::string Inches(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g in", value);
  return text;
}

// One grid of labels on the sheet.
struct Layout {
  int nx = 0;
  int ny = 0;
  double x0 = 0, y0 = 0, dx = 0, dy = 0;
  // Stays false when a count or length was missing or malformed; the lengths above are then left
  // at 0.
  bool ok = false;
};

// The whole text must be a number from 1 to 1000: "12" passes, "12 " and "0" do not. out may have
// been written even when the answer is false.
bool CountOf(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc{} && ptr == end && out >= 1 && out <= 1000;
}

Layout LayoutOf(const Attributes& a) {
  Layout l;
  const auto x0 = LengthOf(a, "x0"), y0 = LengthOf(a, "y0"), dx = LengthOf(a, "dx"),
             dy = LengthOf(a, "dy");
  l.ok = CountOf(Get(a, "nx"), l.nx) && CountOf(Get(a, "ny"), l.ny) && x0 && y0 && dx && dy;
  if (l.ok) {
    l.x0 = *x0;
    l.y0 = *y0;
    l.dx = *dx;
    l.dy = *dy;
  }
  return l;
}

// What the parser keeps while it walks the file.
struct Walk {
  std::string file_name;
  XML_Parser parser = nullptr;
  GlabelsFile file;
  // How many elements are open; the root element itself starts at depth 0.
  int depth = 0;
  int template_depth = -1;  // the Template being read, or -1
  Attributes template_attributes;
  std::string label_kind;  // the Label-* element of the template
  Attributes label_attributes;
  // Malformed grids are kept too, so that EntryOf can tell one bad grid from several.
  std::vector<Layout> layouts;
};

// The paper a template names: Letter or A4 (by name, or a custom size that is one of them).
std::optional<SheetPaper> PaperOf(const Attributes& t) {
  const std::string size = Get(t, "size");
  if (size == "US-Letter") return kLetterPaper;
  if (size == "A4") return kA4Paper;
  if (size == "Other") {
    // Width is compared with width and height with height, so a sheet given on its side does not
    // match.
    const auto w = LengthOf(t, "width"), h = LengthOf(t, "height");
    for (const SheetPaper& p : {kLetterPaper, kA4Paper}) {
      if (w && h && std::abs(*w - p.width) < kSlack && std::abs(*h - p.height) < kSlack) return p;
    }
  }
  return std::nullopt;
}

// The template just read, as an entry: its sheet, or why it has none.
GlabelsEntry EntryOf(const Walk& w) {
  // The checks run from the most basic to the finest and the first that fails gives the refusal,
  // so later steps can rely on what earlier ones established.
  const Attributes& t = w.template_attributes;
  GlabelsEntry e;
  e.name = GlabelsName(Get(t, "brand"), Get(t, "part"));
  e.description = Get(t, "_description");
  if (e.description.empty()) e.description = Get(t, "description");
  // An equivalent names a part of the same brand. It returns before the label is looked at, since
  // its sheet or refusal comes from that other template.
  if (const std::string equiv = Get(t, "equiv"); !equiv.empty()) {
    e.equivalent_of = GlabelsName(Get(t, "brand"), equiv);
    return e;
  }
  const Attributes& l = w.label_attributes;
  if (w.label_kind == "Label-round") {
    e.shape = "round";
    const auto r = LengthOf(l, "radius");
    // A radius of 54pt is 0.75 in, giving "a round label, 1.5 in across"; without a readable
    // radius the size is left out.
    e.refusal = "a round label" + (r ? ", " + Inches(2 * *r) + " across" : std::string());
  } else if (w.label_kind == "Label-cd") {
    e.shape = "CD";
    e.refusal = "a CD label";
  } else if (w.label_kind == "Label-ellipse") {
    e.shape = "elliptic";
    e.refusal = "an elliptic label";
  } else if (w.label_kind == "Label-rectangle") {
    e.shape = "rectangular";
  } else {
    // Label kinds not named above end here as well, with the shape left empty.
    e.refusal = "a template without a label";
  }
  if (!e.refusal.empty()) {
    e.refusal += ": LABLOX prints on rectangular labels only";
    return e;
  }
  const std::optional<SheetPaper> paper = PaperOf(t);
  if (!paper) {
    const std::string size = Get(t, "size");
    e.refusal = (size == "Other" || size.empty() ? std::string("a sheet of paper of its own size")
                                                 : "a sheet of " + size + " paper") +
                ": LABLOX prints on Letter and A4 sheets only";
    return e;
  }
  const auto width = LengthOf(l, "width"), height = LengthOf(l, "height");
  if (!width || !height || *width <= 0 || *height <= 0) {
    e.refusal = "a template whose label's size is not given in lengths";
    return e;
  }
  if (w.layouts.size() != 1 || !w.layouts.front().ok) {
    e.refusal = w.layouts.size() > 1
                    ? "a sheet whose labels are in " + std::to_string(w.layouts.size()) +
                          " grids: LABLOX prints on sheets of one grid only"
                    : "a sheet whose labels' grid is not given";
    return e;
  }
  const Layout& g = w.layouts.front();
  SheetTemplate s;
  s.name = e.name;
  s.paper = *paper;
  s.label_width = *width;
  s.label_height = *height;
  s.columns = g.nx;
  s.rows = g.ny;
  // One column or row has no pitch: its label's size is one.
  s.pitch_x = g.nx > 1 ? g.dx : std::max(g.dx, *width);
  // With one row, dy 0 and a 3 in label, the pitch becomes 3 in and passes the overlap check
  // below.
  s.pitch_y = g.ny > 1 ? g.dy : std::max(g.dy, *height);
  s.top = g.y0;
  s.left = g.x0;
  const std::string unit_given = Get(l, "width");
  s.metric =
      s.paper.name == kA4Paper.name || unit_given.ends_with("mm") || unit_given.ends_with("cm");
  s.glabels = true;
  // A maker's rounded figures may have labels overlap by a hair: the pitch is their size.
  if (s.pitch_x < s.label_width - kSlack || s.pitch_y < s.label_height - kSlack || s.left < 0 ||
      s.top < 0) {
    e.refusal = "a sheet whose labels overlap";
    return e;
  }
  // Trimmed after the overlap check, which needs the size as given, and before the paper check,
  // which uses the result: a 2.01 in label on a 2 in pitch becomes 2 in.
  s.label_width = std::min(s.label_width, s.pitch_x);
  s.label_height = std::min(s.label_height, s.pitch_y);
  // The far edge of the last label: left 0.1875, three columns at 2.75 and a 2.625 label reach
  // 0.1875 + 5.5 + 2.625 = 8.3125 in, which fits paper 8.5 in wide.
  if (s.left + (s.columns - 1) * s.pitch_x + s.label_width > s.paper.width + kSlack ||
      s.top + (s.rows - 1) * s.pitch_y + s.label_height > s.paper.height + kSlack) {
    e.refusal = "a sheet whose labels reach past the paper";
    return e;
  }
  s.label_size = BestLabelSize(s);
  e.sheet = s;
  return e;
}

void XMLCALL Start(void* data, const XML_Char* name, const XML_Char** pairs) {
  Walk& w = *static_cast<Walk*>(data);
  const std::string_view tag(name);
  // A Template inside an open one does not start afresh. Clearing the label and grids here keeps
  // the previous template's out of this one.
  if (tag == "Template" && w.template_depth < 0) {
    w.template_depth = w.depth;
    w.template_attributes = AttributesOf(pairs);
    w.label_kind.clear();
    w.label_attributes.clear();
    w.layouts.clear();
  } else if (w.template_depth >= 0 && w.depth == w.template_depth + 1 &&
             tag.starts_with("Label-") && w.label_kind.empty()) {
    w.label_kind = tag;
    w.label_attributes = AttributesOf(pairs);
  } else if (w.template_depth >= 0 && w.depth == w.template_depth + 2 && tag == "Layout") {
    w.layouts.push_back(LayoutOf(AttributesOf(pairs)));
  }
  // Raised after the tests, so that they see the element's own depth: with a Template at 1, its
  // label is at 2 and a Layout at 3.
  ++w.depth;
}

void XMLCALL End(void* data, const XML_Char*) {
  Walk& w = *static_cast<Walk*>(data);
  // Lowered first, which gives the closing element the depth Start saw for it. With no template
  // open, template_depth is -1 and cannot match.
  --w.depth;
  if (w.depth == w.template_depth) {
    w.file.entries.push_back(EntryOf(w));
    w.template_depth = -1;
  }
}

}  // namespace

std::optional<double> GlabelsLength(std::string_view text) {
  double scale = 1.0 / 72;  // points
  for (const auto& [unit, inches] :
       {std::pair{"pt", 1.0 / 72}, std::pair{"in", 1.0}, std::pair{"mm", 1 / 25.4},
        std::pair{"cm", 1 / 2.54}, std::pair{"pc", 1.0 / 6}}) {
    // Each unit is two letters long, hence the fixed cut of 2. "36" has none and counts as points,
    // 0.5 in.
    if (text.ends_with(unit)) {
      scale = inches;
      text.remove_suffix(2);
      break;
    }
  }
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so ptr must have reached the end. It
  // also accepts "inf" and "nan", which isfinite turns away. Negative lengths pass; EntryOf judges
  // those.
  if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value * scale;
}

std::string GlabelsName(std::string_view brand, std::string_view part) {
  std::string name;
  bool gap = false;
  for (const char c : std::string(brand) + "-" + std::string(part)) {
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    const bool keep = (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9') ||
                      lower == '.' || lower == '_';
    if (!keep) {
      gap = true;
      continue;
    }
    // The dash is written when the next kept character comes, so runs at either end leave none: an
    // empty brand with part "5160" gives "5160".
    if (gap && !name.empty()) name += '-';
    gap = false;
    name += lower;
  }
  return name;
}

GlabelsFile ParseGlabelsTemplates(std::string_view xml, const std::string& file_name) {
  Walk w;
  w.file_name = file_name;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  if (parser == nullptr) {
    w.file.error = file_name + ": no memory for the XML parser";
    return w.file;
  }
  XML_SetUserData(parser, &w);
  XML_SetElementHandler(parser, Start, End);
  // The final 1 marks this as the last piece of text, so a document that breaks off early is an
  // error.
  if (xml.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
      XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_ERROR) {
    // Templates read before the error are dropped too, so a file gives entries or an error, not
    // both.
    w.file.entries.clear();
    w.file.error = file_name + ":" + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
                   XML_ErrorString(XML_GetErrorCode(parser));
  }
  // Freed after the message is built, which still asks the parser for its line and error code.
  XML_ParserFree(parser);
  return w.file;
}

void ResolveGlabelsEquivalents(std::vector<GlabelsEntry>& entries,
                               const std::vector<SheetTemplate>& before) {
  std::map<std::string, std::size_t, std::less<>> index;
  std::vector<GlabelsEntry> kept;
  for (GlabelsEntry& e : entries) {
    if (index.contains(e.name)) continue;
    // The position e is about to take, noted while its name is still there to read. Positions stay
    // good as kept grows, where pointers would not.
    index[e.name] = kept.size();
    kept.push_back(std::move(e));
  }
  for (GlabelsEntry& e : kept) {
    if (e.equivalent_of.empty()) continue;
    // An equivalent of an equivalent is followed, a few steps at most.
    std::string base = e.equivalent_of;
    const GlabelsEntry* found = nullptr;
    for (int step = 0; step < 8; ++step) {
      const auto it = index.find(base);
      if (it == index.end()) break;
      found = &kept[it->second];
      if (found->equivalent_of.empty()) break;
      base = found->equivalent_of;
      // Cleared until the chain reaches a template of its own. A chain that leaves the list, or
      // circles until the steps run out, thus ends with nothing found.
      found = nullptr;
    }
    e.equivalent_of = base;
    const SheetTemplate* earlier = nullptr;
    for (const SheetTemplate& t : before) {
      // The search runs on, so the last template of that name counts.
      if (t.name == base) earlier = &t;
    }
    if (earlier != nullptr) {
      e.shape = "rectangular";
      e.sheet = *earlier;
    } else if (found != nullptr) {
      // A refused template passes on its refusal and an empty sheet, so the equivalent is refused
      // for the same reason.
      e.shape = found->shape;
      e.sheet = found->sheet;
      e.refusal = found->refusal;
      if (e.description.empty()) e.description = found->description;
    } else {
      e.refusal = "an equivalent of " + base + ", which is not there";
      continue;
    }
    if (e.sheet) {
      // The copied sheet still bears its source's name and flags.
      e.sheet->name = e.name;
      e.sheet->users = false;
      e.sheet->glabels = true;
    }
  }
  entries = std::move(kept);
}

const GlabelsEntry* FindGlabels(std::string_view name, std::span<const GlabelsEntry> entries) {
  for (const GlabelsEntry& e : entries) {
    // A text of equal length can be held only if it is the whole name, so the two tests together
    // make a full match. The pointer returned leads into entries and lasts as long as they do.
    if (e.name.size() == name.size() && HoldsText(e.name, name)) return &e;
  }
  return nullptr;
}

std::string GlabelsListText(std::span<const GlabelsEntry> entries, std::string_view text,
                            std::string_view first_paper) {
  std::string first, rest;
  for (const GlabelsEntry& e : entries) {
    if (!HoldsText(e.name, text) && !HoldsText(e.description, text)) continue;
    char line[320];
    std::string what = e.description;
    if (!e.equivalent_of.empty()) what += (what.empty() ? "as " : ", as ") + e.equivalent_of;
    if (e.sheet) {
      const SheetTemplate& t = *e.sheet;
      const std::string grid = std::to_string(t.columns) + " x " + std::to_string(t.rows);
      std::snprintf(line, sizeof line, "%-16s %-7s %-18s %-8s fits %s (%s)\n", e.name.c_str(),
                    std::string(t.paper.name).c_str(), SheetLabelSize(t).c_str(), grid.c_str(),
                    FittingSizes(t).c_str(), what.c_str());
    } else {
      std::snprintf(line, sizeof line, "%-16s %-7s %s (%s)\n", e.name.c_str(), "-",
                    e.refusal.c_str(), what.c_str());
    }
    // Refused entries have no paper and go with the rest. Two strings keep the entries' order
    // within each group.
    const bool on_first = e.sheet && !first_paper.empty() &&
                          e.sheet->paper.name.size() == first_paper.size() &&
                          HoldsText(e.sheet->paper.name, first_paper);
    (on_first ? first : rest) += line;
  }
  return first + rest;
}

}  // namespace lablox
