#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "printout/sheet_template.h"

namespace lablox {

// One template of glabels' template files (the package glabels-data, or the user's own
// glabels folder), named as --sheet takes it: "brand-part" in lower case, each run of
// other characters a '-' ("Sigel" "LA 505" is sigel-la-505).
struct GlabelsEntry {
  std::string name;
  std::string description;             // "Shipping Labels"
  std::string equivalent_of;           // the template whose sheet it is, for an equivalent part
  std::string shape;                   // "rectangular", "round", "CD", "elliptic"
  std::optional<SheetTemplate> sheet;  // a sheet this program can fill, else the refusal
  std::string refusal;                 // why not: "a round label, 1.5 in across"
};

struct GlabelsFile {
  std::vector<GlabelsEntry> entries;  // as the file lists them; equivalents not yet resolved
  std::string error;                  // "FILE:LINE: what is wrong", or empty
};

// The templates of one glabels template file's text. A file of something else (glabels'
// paper sizes, its vendors) holds none; XML that is not well-formed is the error.
GlabelsFile ParseGlabelsTemplates(std::string_view xml, const std::string& file_name);

// Gives each equivalent its template's sheet (under its own name) or its refusal; a name
// given twice keeps its first. Templates already found elsewhere (the built-in ones, the
// user's sheets file) take the place of an equivalent's template of the same name.
void ResolveGlabelsEquivalents(std::vector<GlabelsEntry>& entries,
                               const std::vector<SheetTemplate>& before);

// The entry of that name (in any case), if any.
const GlabelsEntry* FindGlabels(std::string_view name, std::span<const GlabelsEntry> entries);

// What --sheet list says of glabels' templates, those whose names or descriptions hold text
// (all for none): a line each, with its paper, label size, grid and the label sizes that fit
// it unscaled, or its shape and why it is not printed on; those on the paper named first
// ("A4", "Letter") before the others.
std::string GlabelsListText(std::span<const GlabelsEntry> entries, std::string_view text,
                            std::string_view first_paper);

// A glabels length: a number with pt, in, mm, cm or pc after it, or none (points), in
// inches; nothing for what is not one.
std::optional<double> GlabelsLength(std::string_view text);

// The name --sheet takes for a brand and part.
std::string GlabelsName(std::string_view brand, std::string_view part);

}  // namespace lablox
