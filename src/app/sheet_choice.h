#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/glabels_sheets.h"
#include "app/options.h"
#include "app/targets/printer_targets.h"
#include "printout/label_renderer.h"
#include "printout/sheets_file.h"

namespace lablox {

// What --sheet and --sheet-start ask for, checked against the templates (or the sheets
// file's fault): the sheet, or none, and the place of the first label (from 0); else one
// line naming the option (or the setting's line) at fault.
struct SheetChoice {
  std::optional<SheetTemplate> sheet;
  int first_place = 0;
};
// The user's sheets file first, then the built-in templates, then glabels' templates.
Result<SheetChoice> ChooseSheet(const Options& options, const Result<SheetsFile>& users,
                                const GlabelsSheets& glabels = {});

// How a message names where the sheet was asked for: "--sheet", or the settings file's
// line ("the setting sheet (FILE line 3)").
std::string SheetAskedBy(const Options& options);

// Whether --sheet list was asked for: on the command line only, since a settings file that
// said so would stop every start.
bool SheetListAsked(const Options& options);

// Whether the target makes pages, which a sheet can hold: pdf:, png:, a CUPS queue or IPP
// printer not forced to raw, a capture file with its preview. Else why not, the sheet
// named as asked_by says.
Result<void> MakesPages(const PrinterTarget& target, const std::string& asked_by);

// The look of the emulated printer's pages the options ask for, on the sheet chosen, for
// that target: --look, else clean for pdf:, png:, CUPS, IPP and sheets, dot for a capture
// file's preview.
PageLook PageLookOf(const Options& options, const SheetChoice& choice, const PrinterTarget& target);

}  // namespace lablox
