#include "app/user_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/shown_name.h"

namespace lablox {

namespace {

// Far more than any settings file; a larger one is something else put there by mistake.
constexpr off_t kLargestSettingsFile = 64 * 1024;

}  // namespace

std::optional<std::filesystem::path> UserFolder(const char* xdg_config_home, const char* home) {
  // A relative $XDG_CONFIG_HOME is not to be used, as if it were not set.
  if (xdg_config_home != nullptr && xdg_config_home[0] == '/') {
    return std::filesystem::path(xdg_config_home) / "lablox";
  }
  if (home != nullptr && home[0] != '\0') {
    return std::filesystem::path(home) / ".config" / "lablox";
  }
  return std::nullopt;
}

Result<SettingsFile> ReadSettingsFile(const std::filesystem::path& path, const char* what) {
  SettingsFile file;
  const auto fail = [&](const std::string& why) -> Result<SettingsFile> {
    return Refused(std::string("cannot read ") + what + " " + ShownName(path.string()) + ": " +
                   why);
  };
  // Without blocking: a FIFO put there must not hang the start.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return file;
    return fail(std::strerror(errno));
  }
  file.found = true;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("not an ordinary file");
  }
  if (st.st_size > kLargestSettingsFile) {
    ::close(fd);
    return fail(std::string("larger than ") + what + " can be (64 KiB)");
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      file.text.append(buffer, static_cast<std::size_t>(n));
      if (file.text.size() > static_cast<std::size_t>(kLargestSettingsFile)) {
        ::close(fd);
        return fail(std::string("larger than ") + what + " can be (64 KiB)");
      }
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      const int error = errno;
      ::close(fd);
      return fail(std::strerror(error));
    }
  }
  ::close(fd);
  return file;
}

namespace {

// A word the shell takes as it is: quoted when it holds anything but the plainest
// characters of a path.
std::string ShellWord(const std::string& word) {
  const bool plain = !word.empty() && word.find_first_not_of(
                                          "abcdefghijklmnopqrstuvwxyz"
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789/._-+,:@%") == std::string::npos;
  if (plain) return word;
  std::string out = "'";
  for (const char c : word) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

}  // namespace

std::string CopyIntoUserFolderCommand(const std::filesystem::path& file,
                                      const std::filesystem::path& user_folder) {
  // install -D makes the folder on the way, so that one command does it all.
  return "install -D -m 644 " + ShellWord(file.string()) + " " +
         ShellWord((user_folder / file.filename()).string());
}

}  // namespace lablox
