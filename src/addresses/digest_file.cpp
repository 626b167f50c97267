#include "addresses/digest_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "addresses/list_source.h"
#include "addresses/nameless_file.h"

namespace lablox {

namespace {

constexpr auto kDigestBytes = static_cast<off_t>(sizeof(std::uint64_t));

}  // namespace

DigestFile::DigestFile(std::string list_name)
    : list_name_(std::move(list_name)), fd_(NamelessFile(list_name_)) {}

DigestFile::~DigestFile() {
  ::close(fd_);
}

void DigestFile::Flush() {
  const char* bytes = reinterpret_cast<const char*>(piece_.data());
  const std::size_t size = used_ * sizeof(std::uint64_t);
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::pwrite(fd_, bytes + done, size - done, written_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      throw ListUnreadable(list_name_ + ": its check cannot be kept in a temporary file: " +
                           std::strerror(n < 0 ? errno : EIO));
    }
    done += static_cast<std::size_t>(n);
    written_ += static_cast<off_t>(n);
  }
  used_ = 0;
}

void DigestFile::Add(std::uint64_t digest) {
  if (reading_) {
    // Adding after a reading goes on from the end of the file.
    reading_ = false;
    used_ = 0;
  }
  piece_[used_++] = digest;
  if (used_ == piece_.size()) Flush();
}

void DigestFile::Rewind() {
  if (!reading_) Flush();
  reading_ = true;
  read_ = 0;
  used_ = 0;
  at_ = 0;
}

bool DigestFile::Next(std::uint64_t& digest) {
  if (!reading_) Rewind();
  if (at_ == used_) {
    const off_t left = written_ - read_;
    if (left <= 0) return false;
    const auto want = static_cast<std::size_t>(
        std::min<off_t>(left, static_cast<off_t>(piece_.size()) * kDigestBytes));
    char* bytes = reinterpret_cast<char*>(piece_.data());
    std::size_t got = 0;
    while (got < want) {
      const ssize_t n = ::pread(fd_, bytes + got, want - got, read_ + static_cast<off_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        throw ListUnreadable(list_name_ +
                             ": its check cannot be read back from a temporary file: " +
                             std::strerror(n < 0 ? errno : EIO));
      }
      got += static_cast<std::size_t>(n);
    }
    read_ += static_cast<off_t>(got);
    used_ = got / sizeof(std::uint64_t);
    at_ = 0;
  }
  digest = piece_[at_++];
  return true;
}

}  // namespace lablox
