#pragma once

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace lablox::test {

// Reads n bytes from the reading end of a printer (a pipe, a socket), or what comes before
// it has been quiet for five seconds.
inline std::string ReadFrom(int fd, std::size_t n) {
  std::string got;
  std::string buf(1 << 16, '\0');
  while (got.size() < n) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) break;
    const ssize_t r = ::read(fd, buf.data(), std::min(buf.size(), n - got.size()));
    if (r <= 0) break;
    got.append(buf, 0, static_cast<std::size_t>(r));
  }
  return got;
}

}  // namespace lablox::test
