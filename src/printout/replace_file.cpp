#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/shown_name.h"
#include "printout/appended_file.h"
#include "printout/label_renderer.h"

namespace lablox {

namespace {

// Writes the file beside its name and renames it into place; its descriptor when kept
// open, else -1 (closed before the rename, so that a failure to write it out is caught).
int WriteAndRename(const std::string& path, const std::string& content, bool keep_open) {
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  const auto fail = [&](const char* what) {
    const std::string reason = std::strerror(errno);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(temp.c_str());
    }
    throw std::runtime_error("cannot " + std::string(what) + " " + ShownName(path) + ": " + reason);
  };
  if (fd < 0) fail("write");
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("write");
    done += static_cast<std::size_t>(n);
  }
  // mkstemp makes the file private; a label file is as readable as any other.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  if (!keep_open && ::close(fd) != 0) {
    const std::string reason = std::strerror(errno);
    ::unlink(temp.c_str());
    throw std::runtime_error("cannot write " + ShownName(path) + ": " + reason);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    if (!keep_open) {
      const std::string reason = std::strerror(errno);
      ::unlink(temp.c_str());
      throw std::runtime_error("cannot replace " + ShownName(path) + ": " + reason);
    }
    fail("replace");
  }
  return keep_open ? fd : -1;
}

}  // namespace

int ReplaceFileKeptOpen(const std::string& path, const std::string& content) {
  return WriteAndRename(path, content, true);
}

void ReplaceFile(const std::string& path, const std::string& content) {
  WriteAndRename(path, content, false);
}

}  // namespace lablox
