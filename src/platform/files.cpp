#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace lablox {

namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

bool IsOrdinaryFile(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The name as spelled in the folder, if an ordinary file of that name is there.
std::optional<std::string> FindIn(const std::filesystem::path& folder, std::string_view name) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  std::optional<std::string> found;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (!SameNameIgnoringCase(entry, name) || !IsOrdinaryFile(it->path())) continue;
    // An exact spelling wins over another case of the same name; else the first in order.
    if (entry == name) return entry;
    if (!found || entry < *found) found = entry;
  }
  return found;
}

}  // namespace

Files::Files(Steps& steps, std::filesystem::path folder, std::filesystem::path user_folder)
    : steps_(steps), folder_(std::move(folder)), user_folder_(std::move(user_folder)) {}

std::optional<std::string> Files::Find(std::string_view name) {
  return steps_.Run([&]() -> std::optional<std::string> {
    if (name.empty() || name.front() == '.' || name.find('/') != std::string_view::npos) {
      return std::nullopt;
    }
    if (std::optional<std::string> here = FindIn(folder_, name)) return here;
    if (user_folder_.empty()) return std::nullopt;
    // With its folder: ReadPart tells it from a name of the current folder by the slash.
    if (std::optional<std::string> theirs = FindIn(user_folder_, name)) {
      return (user_folder_ / *theirs).string();
    }
    return std::nullopt;
  });
}

std::optional<std::string> Files::ReadPart(const std::string& found_name, std::uint64_t offset,
                                           std::size_t count) {
  return steps_.Run([&]() -> std::optional<std::string> {
    const auto path = found_name.find('/') == std::string::npos ? folder_ / found_name
                                                                : std::filesystem::path(found_name);
    // Without blocking: a FIFO or device put there since the search must not hang the read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> part;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      part.emplace(count, '\0');
      std::size_t got = 0;
      while (got < count) {
        const ssize_t n =
            ::pread(fd, part->data() + got, count - got, static_cast<off_t>(offset + got));
        if (n > 0) {
          got += static_cast<std::size_t>(n);
        } else if (n == 0) {
          break;
        } else if (errno != EINTR) {
          part.reset();
          break;
        }
      }
      if (part) part->resize(got);
    }
    ::close(fd);
    return part;
  });
}

}  // namespace lablox
