#include "addresses/book/open_address_book.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/shown_name.h"

namespace lablox {

namespace {

// Makes the folder and those above it that are missing, each only the user's (XDG's rule
// for the folders it makes).
bool MakeFolders(const std::filesystem::path& folder, std::string& why) {
  std::error_code ec;
  if (folder.empty() || std::filesystem::is_directory(folder, ec)) return true;
  if (!MakeFolders(folder.parent_path(), why)) return false;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    why = "its folder " + ShownName(folder.string()) + " cannot be made (" + std::strerror(errno) +
          ")";
    return false;
  }
  return true;
}

}  // namespace

std::filesystem::path DefaultBookPath(const char* xdg_data_home, const char* home) {
  std::filesystem::path data;
  if (xdg_data_home && *xdg_data_home == '/') {
    data = xdg_data_home;
  } else if (home && *home) {
    data = std::filesystem::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return data / "lablox" / "addresses.db";
}

OpenedBook OpenAddressBook(const std::string& named, const char* xdg_data_home, const char* home) {
  OpenedBook book;
  if (!named.empty()) {
    book.path = named;
  } else {
    book.path = DefaultBookPath(xdg_data_home, home);
    // Without a home there is no place for a book of the user's; nothing is said of it.
    if (book.path.empty()) return book;
    if (!MakeFolders(book.path.parent_path(), book.not_used)) return book;
  }
  book.store = SqliteAddressStore::Open(book.path, book.not_used);
  return book;
}

std::string BookNote(const OpenedBook& book) {
  if (!book.store) {
    if (book.not_used.empty()) return {};
    return "address book " + ShownName(book.path.string()) + " not used: " + book.not_used;
  }
  const std::string problem = book.store->Problem();
  if (problem.empty()) return {};
  return "address book " + ShownName(book.path.string()) + ": " + problem;
}

}  // namespace lablox
