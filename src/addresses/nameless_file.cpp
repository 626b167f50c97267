#include "addresses/nameless_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "addresses/list_source.h"
#include "platform/shown_name.h"

namespace lablox {

int NamelessFile(const std::string& list_name) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = tmp && *tmp ? tmp : "/tmp";
#ifdef O_TMPFILE
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
#endif
  std::string pattern = (std::filesystem::path(folder) / "lablox-list.XXXXXX").string();
  const int made = ::mkstemp(pattern.data());
  if (made < 0) {
    throw ListUnreadable(list_name + ": cannot make a temporary file in " + ShownName(folder) +
                         ": " + std::strerror(errno));
  }
  ::unlink(pattern.c_str());
  return made;
}

}  // namespace lablox
