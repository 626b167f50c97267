#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "addresses/book/sqlite_address_store.h"

namespace lablox {

// Where the book is when no file is named: $XDG_DATA_HOME/lablox/addresses.db, or
// ~/.local/share/lablox/addresses.db when XDG_DATA_HOME is unset, empty or not absolute.
// Empty when there is no HOME either: then there is no book, and nothing is said of it.
std::filesystem::path DefaultBookPath(const char* xdg_data_home, const char* home);

// The book of a session, or why there is none.
struct OpenedBook {
  std::filesystem::path path;
  std::unique_ptr<SqliteAddressStore> store;
  std::string not_used;  // why the book cannot be used, when store is null (or empty)
};

// The file named, or else the default one, whose folder is made (private) as needed.
OpenedBook OpenAddressBook(const std::string& named, const char* xdg_data_home, const char* home);

// What standard error says of the book when LABLOX ends: one line, or empty.
std::string BookNote(const OpenedBook& book);

}  // namespace lablox
