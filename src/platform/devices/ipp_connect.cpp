#include "platform/devices/ipp_connect.h"

#include <cups/cups.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/monotonic.h"

namespace lablox {

namespace {

// The addresses as libcups lists them; it copies the list it is given.
class AddressList {
 public:
  explicit AddressList(const std::vector<SocketAddress>& addresses) {
    http_addrlist_t** tail = &first_;
    for (const SocketAddress& address : addresses) {
      auto* node = static_cast<http_addrlist_t*>(std::calloc(1, sizeof(http_addrlist_t)));
      if (!node) break;
      std::memcpy(&node->addr, &address.address,
                  std::min<std::size_t>(address.length, sizeof node->addr));
      *tail = node;
      tail = &node->next;
    }
  }
  AddressList(const AddressList&) = delete;
  AddressList& operator=(const AddressList&) = delete;
  ~AddressList() { httpAddrFreeList(first_); }
  http_addrlist_t* get() const { return first_; }

 private:
  http_addrlist_t* first_ = nullptr;
};

// What the connecting thread hands over; whoever is last to let go of it closes a
// connection nobody took.
struct Attempt {
  std::mutex mutex;
  std::condition_variable done_signal;
  bool done = false;
  bool abandoned = false;
  http_t* http = nullptr;
  std::string why;  // libcups keeps its last error for each thread: it is copied here
};

}  // namespace

http_t* ConnectWithin(const std::string& host, int port, bool encrypted,
                      const std::vector<SocketAddress>& addresses, double deadline,
                      std::string& why) {
  const double timeout = deadline - MonotonicSeconds();
  const int msec = static_cast<int>(std::clamp(timeout, 0.001, 86400.0) * 1000);
  auto attempt = std::make_shared<Attempt>();
  auto list = std::make_shared<AddressList>(addresses);
  // The thread takes no signals: they stay with the thread that handles the terminal.
  sigset_t all, before;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    std::thread([attempt, list, host, port, encrypted, msec] {
      // (libcups keeps its callbacks for each thread too.)
      cupsSetPasswordCB2([](const char*, http_t*, const char*, const char*,
                            void*) -> const char* { return nullptr; },
                         nullptr);
      http_t* http = httpConnect2(host.c_str(), port, list->get(), AF_UNSPEC,
                                  encrypted ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED,
                                  1, msec, nullptr);
      const char* message = cupsLastErrorString();
      std::lock_guard lock(attempt->mutex);
      if (attempt->abandoned) {
        if (http) httpClose(http);
        return;
      }
      attempt->http = http;
      if (!http && message) attempt->why = message;
      attempt->done = true;
      attempt->done_signal.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    why = "no thread to connect on";
    return nullptr;
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  std::unique_lock lock(attempt->mutex);
  const double left = deadline - MonotonicSeconds();
  if (left > 0) {
    attempt->done_signal.wait_for(lock, std::chrono::duration<double>(left),
                                  [&] { return attempt->done; });
  }
  if (!attempt->done || (attempt->http && MonotonicSeconds() > deadline)) {
    if (attempt->http) httpClose(attempt->http);
    attempt->http = nullptr;
    attempt->abandoned = true;
    why = "timed out";
    return nullptr;
  }
  why = attempt->why;
  return attempt->http;
}

}  // namespace lablox
