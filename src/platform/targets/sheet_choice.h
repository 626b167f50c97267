#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/options.h"
#include "platform/printout/label_renderer.h"
#include "platform/printout/sheets_file.h"
#include "platform/targets/printer_targets.h"

namespace lablox {

// What --sheet and --sheet-start ask for, checked against the templates: the sheet, or
// none, and the place of the first label (from 0). The error is one line naming the option
// (or the setting's line) at fault.
struct SheetChoice {
  std::optional<SheetTemplate> sheet;
  int first_place = 0;
  std::string error;
};
SheetChoice ChooseSheet(const Options& options, const SheetsFile& users);

// Whether the target makes pages, which a sheet can hold: pdf:, png:, a CUPS queue or IPP
// printer not forced to raw, a capture file with its preview. Else why not.
std::optional<std::string> WhyNoSheets(const PrinterTarget& target);

// The look of the emulated printer's pages the options ask for, on the sheet chosen.
PageLook PageLookOf(const Options& options, const SheetChoice& choice);

}  // namespace lablox
