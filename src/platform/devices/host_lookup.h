#pragma once

#include <netdb.h>
#include <sys/socket.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lablox {

// A function shaped like getaddrinfo(3). What it finds is freed with freeaddrinfo(3).
using Resolver = std::function<int(const char*, const char*, const addrinfo*, addrinfo**)>;

// One address to connect a stream socket to.
struct SocketAddress {
  int family = 0;
  int socktype = 0;
  int protocol = 0;
  sockaddr_storage address{};
  socklen_t length = 0;
};

// The addresses of a network printer's host, looked up on a thread of its own, so that a
// resolver that never answers costs the program a wait with a deadline, not a hang. A
// lookup that outlives its wait goes on in the background and can still be collected;
// one left running when the program ends neither holds the exit up nor leaks.
class HostLookup {
 public:
  HostLookup(std::string host, std::string port, Resolver resolver);
  ~HostLookup();
  HostLookup(const HostLookup&) = delete;
  HostLookup& operator=(const HostLookup&) = delete;

  struct Result {
    int error = 0;  // the resolver's own code; 0 with no addresses is a failure too
    std::vector<SocketAddress> addresses;
  };

  // Starts a lookup unless one is running. False when no thread could be had for it.
  bool Start();
  bool Running() const { return shared_ != nullptr; }
  // Waits for the running lookup until the deadline (monotonic seconds): its result, which
  // ends it, or nothing while it is still going on.
  std::optional<Result> WaitUntil(double deadline);

 private:
  struct Shared;
  std::string host_;
  std::string port_;
  Resolver resolver_;
  std::shared_ptr<Shared> shared_;  // the running lookup, shared with its thread
};

}  // namespace lablox
