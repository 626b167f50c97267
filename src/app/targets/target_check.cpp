#include "app/targets/target_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/shown_name.h"

namespace lablox {

namespace {

namespace fs = std::filesystem;

std::string Reason(int error) {
  return std::strerror(error);
}

// The folder a file is made in, as the user would name it.
std::string FolderOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

std::string Named(const std::string& folder) {
  if (folder != ".") return "the folder " + ShownName(folder);
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  return ec ? std::string("the current folder") : "the current folder " + ShownName(here.string());
}

// A new file can be made in the folder: tried for real, since permissions alone do not
// tell (a read-only file system, or root's rights).
std::optional<std::string> FolderTakesFiles(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    if (errno == ENOENT) return Named(folder) + " does not exist";
    return "cannot reach " + Named(folder) + " (" + Reason(errno) + ")";
  }
  if (!S_ISDIR(st.st_mode)) return ShownName(folder) + " is not a folder";
  std::string probe = (fs::path(folder) / ".lablox-check-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return "cannot write in " + Named(folder) + " (" + Reason(errno) + ")";
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

// A file that exists opens for writing, as the port will open it.
std::optional<std::string> FileOpens(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return "cannot be written (" + Reason(errno) + ")";
  ::close(fd);
  return std::nullopt;
}

// A file to be written: an existing ordinary file that opens, or a new one in a folder
// that takes it.
std::optional<std::string> FileTarget(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return "is a folder";
    if (!S_ISREG(st.st_mode)) return "is not an ordinary file";
    return FileOpens(path);
  }
  if (errno != ENOENT) return "cannot be reached (" + Reason(errno) + ")";
  return FolderTakesFiles(FolderOf(path));
}

// A path target: a capture file, or a printer device or pipe that exists.
std::optional<std::string> PathTarget(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return "cannot be reached (" + Reason(errno) + ")";
    if (path.rfind("/dev/", 0) == 0) return "there is no such device";
    return FolderTakesFiles(FolderOf(path));
  }
  if (S_ISDIR(st.st_mode)) return "is a folder";
  if (S_ISREG(st.st_mode)) return FileOpens(path);
  if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    return "is neither a file, a character device nor a pipe";
  }
  // A pipe is not opened: a reader would take the close for the end of the stream, and
  // stop before the first label. Its right to write is looked at instead.
  if (S_ISFIFO(st.st_mode)) {
    if (::access(path.c_str(), W_OK) == 0) return std::nullopt;
    return "cannot be written (" + Reason(errno) + ")";
  }
  // Opened as the port opens it. A printer that is off or busy says so here too; only a
  // refusal of the right to write is final.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return std::nullopt;
  }
  if (errno == EACCES || errno == EPERM || errno == EROFS) {
    return "cannot be written (" + Reason(errno) + ")";
  }
  return std::nullopt;
}

// A folder of pages: one that exists and takes files, or one that can be made under the
// nearest folder that does.
std::optional<std::string> PageFolder(const std::string& dir) {
  fs::path existing = dir;
  std::error_code ec;
  while (!existing.empty() && !fs::exists(existing, ec) && existing.has_relative_path()) {
    existing = existing.parent_path();
  }
  if (existing.empty()) existing = ".";
  if (existing == fs::path(dir)) {
    if (!fs::is_directory(existing, ec)) return "is not a folder";
    return FolderTakesFiles(dir);
  }
  if (auto problem = FolderTakesFiles(existing.string())) {
    return "the folder cannot be made: " + *problem;
  }
  return std::nullopt;
}

std::optional<std::string> TargetProblem(const PrinterTarget& target) {
  switch (target.kind) {
    case PrinterTarget::Kind::kSocket:
      return std::nullopt;  // the host is looked up when the first label job needs it
    case PrinterTarget::Kind::kIpp:
      return std::nullopt;  // asked over the network: see JobTargetAtStart
    case PrinterTarget::Kind::kPdf:
      return FileTarget(target.path);
    case PrinterTarget::Kind::kPng:
      return PageFolder(target.path);
    case PrinterTarget::Kind::kPath:
      break;
  }
  if (auto problem = PathTarget(target.path)) return problem;
  if (target.preview.empty()) return std::nullopt;
  // The preview is replaced whole beside the capture file: it must not be a folder.
  struct stat st {};
  if (::stat(target.preview.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    return "its preview " + ShownName(target.preview) + " is not an ordinary file";
  }
  return std::nullopt;
}

}  // namespace

Result<void> CheckTarget(const PrinterTarget& target) {
  if (std::optional<std::string> problem = TargetProblem(target)) return Refused(*problem);
  return {};
}

JobTargetVerdict JobTargetAtStart(const PrinterTarget& target, double timeout) {
  if (target.kind != PrinterTarget::Kind::kIpp) return {};
  return IppPrinterPort(target.ipp, timeout).CheckAtStart();
}

}  // namespace lablox
