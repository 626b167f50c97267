#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/steps.h"

namespace lablox {

// The file system as DOS searched it: ordinary files of one folder, found without regard
// to letter case. Directories, FIFOs, devices, sockets and names starting with a dot count
// as hidden or system files and are never found. A file not in the folder is looked for
// in the user's own folder after it, when there is one.
class Files {
 public:
  Files(Steps& steps, std::filesystem::path folder, std::filesystem::path user_folder = {});

  // The name of the file as it is spelled in the folder, if there is one; one found in the
  // user's folder comes with that folder's path before it.
  std::optional<std::string> Find(std::string_view name);

  // Up to count bytes of a file found by Find, from offset on: fewer at its end, nothing
  // when it cannot be read. The file is open only during the call, so a reader that needs
  // a few hundred bytes of a huge file reads only those.
  std::optional<std::string> ReadPart(const std::string& found_name, std::uint64_t offset,
                                      std::size_t count);

  const std::filesystem::path& folder() const { return folder_; }
  // Empty when there is none.
  const std::filesystem::path& user_folder() const { return user_folder_; }

 private:
  Steps& steps_;
  std::filesystem::path folder_;
  std::filesystem::path user_folder_;
};

}  // namespace lablox
