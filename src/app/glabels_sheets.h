#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "printout/glabels_templates.h"

namespace lablox {

// glabels' template files as --sheet finds them: the user's own glabels templates, then those
// of the package glabels-data.
struct GlabelsSheets {
  std::vector<GlabelsEntry> entries;  // equivalents resolved; a name given twice keeps its first
  std::vector<std::string> warnings;  // a file that could not be read, or is not well-formed XML
  bool installed = false;             // glabels-data's templates folder is there
};

// The package that holds glabels' templates, as a message names it.
inline constexpr const char* kGlabelsPackage = "glabels-data";

// Where the templates are looked for: the user's folder (XDG_CONFIG_HOME, else ~/.config,
// then libglabels/templates) and each data folder's libglabels-3.0/templates
// (XDG_DATA_DIRS, else /usr/local/share and /usr/share).
struct GlabelsFolders {
  std::vector<std::filesystem::path> users;
  std::vector<std::filesystem::path> data;
};
GlabelsFolders GlabelsFoldersOf(const char* xdg_config_home, const char* home,
                                const char* xdg_data_dirs);

// Every *.xml and *.template file of the folders, in the order of the folders and by name;
// templates of the names in before (the built-in ones, the user's sheets file) are theirs.
GlabelsSheets LoadGlabelsSheets(const GlabelsFolders& folders,
                                const std::vector<SheetTemplate>& before);

// The templates of the folders the environment gives (XDG_CONFIG_HOME, HOME, XDG_DATA_DIRS),
// after the user's sheets file's and the built-in ones.
GlabelsSheets InstalledGlabelsSheets(const std::vector<SheetTemplate>& users);

// The system's paper as libpaper says it (PAPERSIZE, else the file PAPERCONF names or
// /etc/papersize): "A4", "Letter", or empty for another or none.
std::string SystemPaper(const char* papersize, const char* paperconf,
                        const std::filesystem::path& papersize_file = "/etc/papersize");

}  // namespace lablox
