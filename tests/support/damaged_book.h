#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/command_run.h"

namespace lablox::test {

// What PRAGMA quick_check says of the file, read only.
inline std::string QuickCheckOf(const std::filesystem::path& book) {
  sqlite3* db = nullptr;
  std::string said;
  if (sqlite3_open_v2(book.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr) == SQLITE_OK) {
      const int rc = sqlite3_step(check);
      if (rc == SQLITE_ROW) {
        said = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      } else {
        said = sqlite3_errstr(rc);
      }
    }
    sqlite3_finalize(check);
  }
  sqlite3_close(db);
  return said;
}

// A book that is damaged in the middle, as a disk or a copy gone wrong leaves one: many
// entries put in with --import, then 4 KB of the middle overwritten. The program that made
// it is the one under test, so the book is one of its own in every other way.
inline void MakeDamagedBook(const std::filesystem::path& folder, const std::string& name) {
  std::string list = "Name,City,State,Zip\n";
  for (int i = 0; i < 20000; ++i) {
    list += "Person " + std::to_string(i) + ",Springfield,IL," + std::to_string(10000 + i) + "\n";
  }
  const CommandResult made =
      RunCommand(LABLOX_BINARY, {"--import", "-", "--address-book", name, "--quiet"}, folder, list);
  ASSERT_EQ(made.status, 0) << made.err;
  ASSERT_EQ(QuickCheckOf(folder / name), "ok");
  const auto size = std::filesystem::file_size(folder / name);
  ASSERT_GT(size, 64u * 1024u);
  {
    std::fstream file(folder / name, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(size / 2));
    file << std::string(4096, '\xA5');
  }
  ASSERT_NE(QuickCheckOf(folder / name), "ok");
}

}  // namespace lablox::test
