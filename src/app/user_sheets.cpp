#include "app/user_sheets.h"

#include "app/user_folder.h"

namespace lablox {

SheetsFile UserSheets(const std::optional<std::filesystem::path>& user_folder) {
  SheetsFile sheets;
  if (!user_folder) return sheets;
  const std::filesystem::path path = *user_folder / kSheetsFileName;
  const Result<SettingsFile> file = ReadSettingsFile(path, "the sheets file");
  if (!file) {
    sheets.error = file.error();
    return sheets;
  }
  return ParseSheetsFile(file->text, path.string());
}

}  // namespace lablox
