#include "app/glabels_sheets.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace lablox {

namespace {

// More than any template file glabels-data ships (the largest is under 200 KB).
constexpr std::uintmax_t kMostFileBytes = 16u << 20;

std::vector<std::filesystem::path> TemplateFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    if ((p.extension() == ".xml" || p.extension() == ".template") && it->is_regular_file(ec)) {
      files.push_back(p);
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool ReadWhole(const std::filesystem::path& path, std::string& text, std::string& why) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  if (size > kMostFileBytes) {
    why = "more than 16 MB: is it a template file?";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  if (!in && !in.eof()) {
    why = "it cannot be read";
    return false;
  }
  text = all.str();
  return true;
}

}  // namespace

GlabelsFolders GlabelsFoldersOf(const char* xdg_config_home, const char* home,
                                const char* xdg_data_dirs) {
  GlabelsFolders folders;
  if (xdg_config_home != nullptr && xdg_config_home[0] == '/') {
    folders.users.push_back(std::filesystem::path(xdg_config_home) / "libglabels" / "templates");
  } else if (home != nullptr && home[0] == '/') {
    folders.users.push_back(std::filesystem::path(home) / ".config" / "libglabels" / "templates");
  }
  std::string dirs = xdg_data_dirs != nullptr && xdg_data_dirs[0] != '\0'
                         ? xdg_data_dirs
                         : "/usr/local/share:/usr/share";
  std::istringstream parts(dirs);
  for (std::string dir; std::getline(parts, dir, ':');) {
    if (!dir.empty() && dir[0] == '/') {
      folders.data.push_back(std::filesystem::path(dir) / "libglabels-3.0" / "templates");
    }
  }
  return folders;
}

GlabelsSheets LoadGlabelsSheets(const GlabelsFolders& folders,
                                const std::vector<SheetTemplate>& before) {
  GlabelsSheets sheets;
  const auto load = [&](const std::filesystem::path& folder) {
    for (const std::filesystem::path& file : TemplateFiles(folder)) {
      std::string text, why;
      if (!ReadWhole(file, text, why)) {
        sheets.warnings.push_back(file.string() + ": " + why);
        continue;
      }
      GlabelsFile parsed = ParseGlabelsTemplates(text, file.string());
      if (!parsed.error.empty()) sheets.warnings.push_back(parsed.error);
      for (GlabelsEntry& e : parsed.entries) sheets.entries.push_back(std::move(e));
    }
  };
  for (const std::filesystem::path& folder : folders.users) load(folder);
  for (const std::filesystem::path& folder : folders.data) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) continue;
    sheets.installed = true;
    load(folder);
  }
  // A name the built-in templates or the user's sheets file has is theirs.
  std::erase_if(sheets.entries, [&](const GlabelsEntry& e) {
    return std::any_of(before.begin(), before.end(),
                       [&](const SheetTemplate& t) { return t.name == e.name; });
  });
  ResolveGlabelsEquivalents(sheets.entries, before);
  return sheets;
}

GlabelsSheets InstalledGlabelsSheets(const std::vector<SheetTemplate>& users) {
  std::vector<SheetTemplate> before(users);
  for (const SheetTemplate& t : BuiltInSheets()) before.push_back(t);
  return LoadGlabelsSheets(GlabelsFoldersOf(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"),
                                            std::getenv("XDG_DATA_DIRS")),
                           before);
}

std::string SystemPaper(const char* papersize, const char* paperconf,
                        const std::filesystem::path& papersize_file) {
  std::string name;
  if (papersize != nullptr && papersize[0] != '\0') {
    name = papersize;
  } else {
    std::ifstream in(paperconf != nullptr && paperconf[0] != '\0' ? std::filesystem::path(paperconf)
                                                                  : papersize_file);
    for (std::string line; std::getline(in, line);) {
      if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
      std::istringstream words(line);
      if (words >> name) break;
    }
  }
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name == "a4") return "A4";
  if (name == "letter") return "Letter";
  return {};
}

}  // namespace lablox
