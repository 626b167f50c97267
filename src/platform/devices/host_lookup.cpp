#include "platform/devices/host_lookup.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/monotonic.h"

namespace lablox {

// What the lookup's thread hands over. The thread holds its own reference, so a port that
// is gone before the answer comes leaves nothing dangling.
struct HostLookup::Shared {
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  Result result;
};

namespace {

HostLookup::Result LookUp(const Resolver& resolver, const std::string& host,
                          const std::string& port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  HostLookup::Result result;
  try {
    result.error = resolver(host.c_str(), port.c_str(), &hints, &found);
  } catch (...) {
    result.error = EAI_FAIL;  // a thread of its own has nobody to throw to
  }
  if (result.error != 0) return result;
  for (const addrinfo* a = found; a; a = a->ai_next) {
    if (!a->ai_addr || a->ai_addrlen > sizeof(sockaddr_storage)) continue;
    SocketAddress address;
    address.family = a->ai_family;
    address.socktype = a->ai_socktype;
    address.protocol = a->ai_protocol;
    std::memcpy(&address.address, a->ai_addr, a->ai_addrlen);
    address.length = a->ai_addrlen;
    result.addresses.push_back(address);
  }
  ::freeaddrinfo(found);
  return result;
}

}  // namespace

HostLookup::HostLookup(std::string host, std::string port, Resolver resolver)
    : host_(std::move(host)), port_(std::move(port)), resolver_(std::move(resolver)) {}

// A lookup still running is left to end by itself: its thread is detached and keeps what
// it needs alive; if it never ends, the end of the process ends it.
HostLookup::~HostLookup() = default;

bool HostLookup::Start() {
  if (shared_) return true;
  auto shared = std::make_shared<Shared>();
  // The thread takes no signals: they stay with the thread that handles the terminal.
  sigset_t all, before;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &before);
  bool started = true;
  try {
    std::thread([shared, resolver = resolver_, host = host_, port = port_] {
      Result result = LookUp(resolver, host, port);
      std::lock_guard lock(shared->mutex);
      shared->result = std::move(result);
      shared->done = true;
      shared->answered.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    started = false;
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (started) shared_ = std::move(shared);
  return started;
}

std::optional<HostLookup::Result> HostLookup::WaitUntil(double deadline) {
  if (!shared_) return std::nullopt;
  std::unique_lock lock(shared_->mutex);
  const double left = deadline - MonotonicSeconds();
  if (left > 0) {
    shared_->answered.wait_for(lock, std::chrono::duration<double>(left),
                               [&] { return shared_->done; });
  }
  if (!shared_->done) return std::nullopt;
  Result result = std::move(shared_->result);
  lock.unlock();
  shared_.reset();
  return result;
}

}  // namespace lablox
