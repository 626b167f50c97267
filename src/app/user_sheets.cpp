#include "app/user_sheets.h"

#include "app/user_folder.h"
#include "platform/shown_name.h"

namespace lablox {

SheetsFile UserSheets(const std::optional<std::filesystem::path>& user_folder) {
  SheetsFile sheets;
  if (!user_folder) return sheets;
  const std::filesystem::path path = *user_folder / kSheetsFileName;
  const SettingsFile file = ReadSettingsFile(path, "the sheets file");
  if (!file.error.empty()) {
    sheets.error = file.error;
    return sheets;
  }
  return ParseSheetsFile(file.text, ShownName(path.string()));
}

}  // namespace lablox
