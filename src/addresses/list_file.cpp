#include "addresses/list_file.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "addresses/nameless_file.h"
#include "platform/shown_name.h"

namespace lablox {

namespace {

[[noreturn]] void Unreadable(const std::string& name, const std::string& what, int error) {
  throw ListUnreadable(name + ": " + what + ": " + std::strerror(error));
}

// Throws ListStopped when the user has asked the run to end.
void LookAtStop(const StopFlag& stop) {
  if (stop.asked && *stop.asked != 0) throw ListStopped();
}

// Waits until the descriptor has bytes (or its end) to read, or the stop is asked.
void WaitForBytes(int fd, const StopFlag& stop) {
  if (!stop.asked) return;
  sigset_t before;
  ::pthread_sigmask(SIG_BLOCK, &stop.signals, &before);
  pollfd ready{fd, POLLIN, 0};
  const bool asked = *stop.asked != 0;
  // ppoll lets the signals in only while it waits, so one sent now ends the wait.
  if (!asked) ::ppoll(&ready, 1, nullptr, &before);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  LookAtStop(stop);
}

std::size_t ReadSome(int fd, char* buffer, std::size_t size, const std::string& name,
                     const StopFlag& stop) {
  for (;;) {
    WaitForBytes(fd, stop);
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) Unreadable(name, "cannot be read", errno);
  }
}

std::size_t ReadAt(int fd, char* buffer, std::size_t size, off_t at, const std::string& name,
                   const StopFlag& stop) {
  for (;;) {
    LookAtStop(stop);
    const ssize_t n = ::pread(fd, buffer, size, at);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) Unreadable(name, "cannot be read", errno);
  }
}

}  // namespace

// Standard input as it comes, copied to the spool on the way.
class ListFile::FirstReading : public ListSource {
 public:
  FirstReading(int fd, int spool, const std::string& name, const StopFlag& stop)
      : fd_(fd), spool_(spool), name_(name), stop_(stop) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t n = ReadSome(fd_, buffer, size, name_, stop_);
    for (std::size_t done = 0; done < n;) {
      const ssize_t w = ::write(spool_, buffer + done, n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) Unreadable(name_, "cannot be copied to a temporary file", w < 0 ? errno : EIO);
      done += static_cast<std::size_t>(w);
    }
    return n;
  }

 private:
  int fd_;
  int spool_;
  const std::string& name_;
  const StopFlag& stop_;
};

// A file, or the spool, from its start.
class ListFile::Rereading : public ListSource {
 public:
  Rereading(int fd, const std::string& name, const StopFlag& stop)
      : fd_(fd), name_(name), stop_(stop) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t n = ReadAt(fd_, buffer, size, at_, name_, stop_);
    at_ += static_cast<off_t>(n);
    return n;
  }

 private:
  int fd_;
  const std::string& name_;
  const StopFlag& stop_;
  off_t at_ = 0;
};

ListFile::ListFile(const std::string& name, StopFlag stop) : stop_(stop) {
  if (name == "-") {
    display_name_ = "stdin";
    fd_ = STDIN_FILENO;
  } else {
    // Messages name it with its control characters escaped.
    display_name_ = ShownName(name);
    // A FIFO opens only when a writer comes; a signal ends that wait too.
    do {
      fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
      if (fd_ < 0 && errno == EINTR) LookAtStop(stop_);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) Unreadable(display_name_, "cannot be opened", errno);
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) Unreadable(display_name_, "cannot be read", errno);
  if (S_ISDIR(st.st_mode)) Unreadable(display_name_, "cannot be read", EISDIR);
  // Only an ordinary file is sure to give the same bytes twice.
  if (!S_ISREG(st.st_mode)) spool_ = NamelessFile(display_name_);
}

ListFile::~ListFile() {
  if (spool_ >= 0) ::close(spool_);
  if (fd_ > STDIN_FILENO) ::close(fd_);
}

std::unique_ptr<ListSource> ListFile::Open() {
  const bool first = !read_once_;
  read_once_ = true;
  if (spool_ < 0) return std::make_unique<Rereading>(fd_, display_name_, stop_);
  if (first) return std::make_unique<FirstReading>(fd_, spool_, display_name_, stop_);
  return std::make_unique<Rereading>(spool_, display_name_, stop_);
}

}  // namespace lablox
