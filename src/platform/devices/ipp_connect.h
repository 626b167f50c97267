#pragma once

#include <cups/http.h>

#include <string>
#include <vector>

#include "platform/devices/host_lookup.h"

namespace lablox {

// A connection to an IPP server made by the deadline (monotonic seconds), or nothing and
// why. The connecting, TLS handshake of ipps:// included, runs on a thread of its own:
// libcups bounds the handshake only by a fixed wait of its own, longer than a short
// timeout. A connection made too late is closed by its thread when it is done.
// addresses: where to connect, so that libcups does no unbounded lookup of its own.
http_t* ConnectWithin(const std::string& host, int port, bool encrypted,
                      const std::vector<SocketAddress>& addresses, double deadline,
                      std::string& why);

}  // namespace lablox
