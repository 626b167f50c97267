#include "printout/sheets_file.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/label_size.h"

namespace lablox {

namespace {

// The slack a maker's rounded figures may take when they add up to the paper.
constexpr double kSlack = 0.5 / 25.4;  // half a millimetre

bool Number(std::string_view text, double& out) {
  if (!text.empty() && text.front() == '+') return false;
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// The unit after a length or pair of lengths: inches for "in", millimetres for "mm".
bool Unit(std::string_view& text, double& scale) {
  if (text.ends_with("in")) {
    scale = 1;
  } else if (text.ends_with("mm")) {
    scale = 1 / 25.4;
  } else {
    return false;
  }
  text.remove_suffix(2);
  return true;
}

bool Length(std::string_view text, double& inches) {
  double scale = 1;
  if (!Unit(text, scale) || !Number(text, inches)) return false;
  inches *= scale;
  return true;
}

// WxHin, WxHmm.
bool Pair(std::string_view text, double& a, double& b, bool& metric) {
  double scale = 1;
  if (!Unit(text, scale)) return false;
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos || !Number(text.substr(0, x), a) ||
      !Number(text.substr(x + 1), b)) {
    return false;
  }
  a *= scale;
  b *= scale;
  metric = scale != 1;
  return true;
}

bool Count(std::string_view text, int& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc{} && ptr == end && out >= 1 && out <= 100;
}

// One line's template, or what is wrong with it.
std::string ParseLine(const std::vector<std::string>& f, SheetTemplate& t) {
  if (f.size() != 8) {
    return "a template has 8 fields (name, paper, label, grid, pitch, top, left, for), not " +
           std::to_string(f.size());
  }
  if (!IsSheetName(f[0])) {
    return "the name '" + f[0] +
           "' is not one: lower-case letters, digits, '-', '_' and '.', at most 32, not list";
  }
  t.name = f[0];
  if (f[1] == "letter") {
    t.paper = kLetterPaper;
  } else if (f[1] == "a4") {
    t.paper = kA4Paper;
  } else {
    return "the paper is letter or a4, not '" + f[1] + "'";
  }
  if (!Pair(f[2], t.label_width, t.label_height, t.metric) || t.label_width <= 0 ||
      t.label_height <= 0) {
    return "the label is its width x height with in or mm (4x2in, 99.1x57mm), not '" + f[2] + "'";
  }
  const std::size_t x = f[3].find('x');
  if (x == std::string::npos || !Count(std::string_view(f[3]).substr(0, x), t.columns) ||
      !Count(std::string_view(f[3]).substr(x + 1), t.rows)) {
    return "the grid is columns x rows, each 1 to 100 (2x5), not '" + f[3] + "'";
  }
  bool metric = false;
  if (!Pair(f[4], t.pitch_x, t.pitch_y, metric)) {
    return "the pitch is across x down with in or mm (4.1875x2in), not '" + f[4] + "'";
  }
  if (t.pitch_x < t.label_width - 1e-9 || t.pitch_y < t.label_height - 1e-9) {
    return "the pitch " + f[4] + " is less than the label " + f[2] + ": the labels would overlap";
  }
  if (!Length(f[5], t.top) || t.top < 0) {
    return "the top margin is a length with in or mm (0.5in), not '" + f[5] + "'";
  }
  if (!Length(f[6], t.left) || t.left < 0) {
    return "the left margin is a length with in or mm (4.65mm), not '" + f[6] + "'";
  }
  t.label_size = LabelSizeNamed(f[7]).value_or(0);
  if (t.label_size == 0) {
    return "the label it is for is " + LabelSizeTokens() + ", not '" + f[7] + "'";
  }
  if (t.left + (t.columns - 1) * t.pitch_x + t.label_width > t.paper.width + kSlack) {
    return "the labels reach past the paper's right edge";
  }
  if (t.top + (t.rows - 1) * t.pitch_y + t.label_height > t.paper.height + kSlack) {
    return "the labels reach past the paper's foot";
  }
  if (t.rows < t.RowsALabel()) return "the double label takes two rows of these labels";
  t.users = true;
  return {};
}

}  // namespace

bool IsSheetName(std::string_view name) {
  if (name.empty() || name.size() > 32 || name == "list") return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!plain && (i == 0 || (c != '-' && c != '_' && c != '.'))) return false;
  }
  return true;
}

Result<SheetsFile> ParseSheetsFile(std::string_view text, const std::string& file_name) {
  SheetsFile file;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string line(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string w; words >> w;) fields.push_back(w);
    if (fields.empty()) continue;
    const auto fail = [&](const std::string& why) -> Result<SheetsFile> {
      return Refused(file_name + ":" + std::to_string(number) + ": " + why);
    };
    SheetTemplate t;
    if (std::string problem = ParseLine(fields, t); !problem.empty()) return fail(problem);
    for (const SheetTemplate& before : file.templates) {
      if (before.name == t.name) return fail("a second template named " + t.name);
    }
    file.templates.push_back(t);
  }
  return file;
}

}  // namespace lablox
