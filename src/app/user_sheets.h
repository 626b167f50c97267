#pragma once

#include <filesystem>
#include <optional>

#include "printout/sheets_file.h"

namespace lablox {

// The user's sheet templates, from the sheets file in their config folder (none when there
// is no folder or no file); the error names the file and the line. The printout reads the
// file's text it is handed; where the file is, is the application's to say.
Result<SheetsFile> UserSheets(const std::optional<std::filesystem::path>& user_folder);

}  // namespace lablox
