#include "printout/appended_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/shown_name.h"

namespace lablox {

AppendedFile::~AppendedFile() {
  if (fd_ >= 0) ::close(fd_);
}

void AppendedFile::Create(const std::string& content) {
  const int fd = ReplaceFileKeptOpen(path_, content);
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  size_ = static_cast<off_t>(content.size());
}

void AppendedFile::Append(const std::string& bytes) {
  if (fd_ < 0) throw std::runtime_error("cannot write " + ShownName(path_) + ": it is not open");
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pwrite(fd_, bytes.data() + done, bytes.size() - done, size_ + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string reason = n < 0 ? std::strerror(errno) : "nothing written";
      // What came of the append goes again: the file ends where it ended.
      [[maybe_unused]] const int cut = ::ftruncate(fd_, size_);
      throw std::runtime_error("cannot write " + ShownName(path_) + ": " + reason);
    }
    done += static_cast<std::size_t>(n);
  }
  size_ += static_cast<off_t>(bytes.size());
}

bool AppendedFile::StillAtPath() const {
  struct stat open {
  }, named{};
  return fd_ >= 0 && ::fstat(fd_, &open) == 0 && ::stat(path_.c_str(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace lablox
