#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "printout/sheet_template.h"

namespace lablox {

// The user's own sheet templates: a file "sheets" in the config folder, a template a line
// with the fields of the built-in table, blanks between them, "#" starting a comment:
//
//   # name    paper   label       grid  pitch           top     left       for
//   my-5163   letter  4x2in       2x5   4.1875x2in      0.5in   0.15625in  4x2
//   my-l7173  a4      99.1x57mm   2x5   101.6x57mm      6mm     4.65mm     4x2
//
// A template with a built-in one's name takes its place.
inline constexpr const char* kSheetsFileName = "sheets";

struct SheetsFile {
  std::vector<SheetTemplate> templates;
};

// The templates of a sheets file's text, checked: the first bad line is the error
// ("FILE:LINE: what is wrong"), and then no template is taken.
Result<SheetsFile> ParseSheetsFile(std::string_view text, const std::string& file_name);

// Whether a name can be a template's: a lower-case letter or digit, then those, '-', '_'
// or '.', at most 32 in all, and not "list".
bool IsSheetName(std::string_view name);

}  // namespace lablox
