#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/result.h"

namespace lablox {

// The folder of the user's own LABLOX files (the settings, a RETADDRS.TXT of their own):
// $XDG_CONFIG_HOME/lablox where that is an absolute path, else ~/.config/lablox; none when
// neither is known. Either value may be null (unset).
std::optional<std::filesystem::path> UserFolder(const char* xdg_config_home, const char* home);

// The one shell command that copies a file into the user folder, making the folder if
// need be (install -D); names quoted for the shell where they need it.
std::string CopyIntoUserFolderCommand(const std::filesystem::path& file,
                                      const std::filesystem::path& user_folder);

// The settings file in it.
inline constexpr const char* kSettingsFileName = "config";

// A settings file's text, empty and not found when there is no file.
struct SettingsFile {
  bool found = false;
  std::string text;
};

// A small text file of the user's (the settings, the sheet templates), what says which.
// No file there is no error; one that is there and cannot be read (a folder, a FIFO, no
// permission, too large for a settings file) is, the message naming the file.
Result<SettingsFile> ReadSettingsFile(const std::filesystem::path& path,
                                      const char* what = "the settings file");

}  // namespace lablox
