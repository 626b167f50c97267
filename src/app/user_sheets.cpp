#include "app/user_sheets.h"

#include "app/user_folder.h"
#include "platform/shown_name.h"

namespace lablox {

Result<SheetsFile> UserSheets(const std::optional<std::filesystem::path>& user_folder) {
  if (!user_folder) return SheetsFile{};
  const std::filesystem::path path = *user_folder / kSheetsFileName;
  const Result<SettingsFile> file = ReadSettingsFile(path, "the sheets file");
  if (!file) return Refused(file.error());
  return ParseSheetsFile(file->text, ShownName(path.string()));
}

}  // namespace lablox
