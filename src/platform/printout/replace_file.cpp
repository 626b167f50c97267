/*
 * Writes the content to a temporary file next to the target and renames it over the path, so that
 * a reader finds either the old file or the whole new one, and a failure throws and leaves the old
 * one in place.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/printout/label_renderer.h"

namespace lablox {

void ReplaceFile(const std::string& path, const std::string& content) {
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  const auto fail = [&](const char* what) {
    // Read before unlink, which may change errno.
    const std::string reason = std::strerror(errno);
    if (fd >= 0) ::unlink(temp.c_str());
    throw std::runtime_error("cannot " + std::string(what) + " " + path + ": " + reason);
  };
  if (fd < 0) fail("write");
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      fail("write");
    }
    // A write may take only part of the data; the next goes on from here.
    done += static_cast<std::size_t>(n);
  }
  // mkstemp makes the file private; a label file is as readable as any other.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  if (::close(fd) != 0) fail("write");
  if (::rename(temp.c_str(), path.c_str()) != 0) fail("replace");
}

}  // namespace lablox
