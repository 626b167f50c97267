#pragma once

#include <netdb.h>

#include <string>
#include <vector>

#include "platform/devices/host_lookup.h"
#include "platform/devices/printer_stall.h"
#include "platform/printer.h"

namespace lablox {

// A network printer spoken to over AppSocket: the raw byte stream on a TCP connection
// (port 9100 unless told otherwise). The connection is made when first needed and again
// after a failure; looking the host up, connecting and writing each give up after the
// printer timeout.
//
// The host is looked up once: its addresses are kept for every later connection. A lookup
// that failed is not tried again until the port is rearmed; one that timed out goes on in
// the background and is used once it has answered. A timeout of any kind leaves the
// printer stalled: until it takes bytes again or the port is rearmed, each step is tried
// once without waiting (a connection being made is looked at, not made again) and dropped
// if nothing goes.
class SocketPrinterPort : public PrinterPort {
 public:
  SocketPrinterPort(std::string host, std::string port, double timeout_seconds,
                    Resolver resolver = ::getaddrinfo);
  ~SocketPrinterPort() override;
  SocketPrinterPort(const SocketPrinterPort&) = delete;
  SocketPrinterPort& operator=(const SocketPrinterPort&) = delete;

  PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) override;
  void Rearm() override;

 private:
  PrinterStatus Resolve(double deadline);
  PrinterStatus Connect(double deadline);
  bool StartConnecting();
  void NextAddress();
  void FreshTry();
  void Close();
  bool PeerHungUp();

  PrinterStall stall_;
  HostLookup lookup_;
  std::vector<SocketAddress> addresses_;
  std::size_t next_ = 0;  // the address to connect to; the one that answered stays first
  int fd_ = -1;
  bool connected_ = false;      // fd_ is a connection, not one still being made
  bool lookup_failed_ = false;  // the resolver said no: not asked again until rearmed
  bool rearmed_ = false;        // the next step is a fresh full try
  bool stale_ = false;          // no address answered: look the host up again when rearmed
};

}  // namespace lablox
