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
//
// A step counts as taken once the printer has acknowledged its bytes: the socket's send
// buffer is kept small, so that little waits in it unacknowledged, and the end of each run
// and of the session waits (within the timeout, from the last byte the printer took) until
// the printer has them all. A printer that hangs up or resets before it has them loses
// them, and a reset may lose what it had acknowledged but not read: either way it is not
// called again until the port is rearmed, so a printer that hangs up at once is not called
// for every step. What a printer that stopped reading still lacks when the session ends is
// lost too, and the connection is reset so that it never arrives late. A printer that hangs
// up having read all it was sent is called again at the next step.
class SocketPrinterPort : public PrinterPort {
 public:
  SocketPrinterPort(std::string host, std::string port, double timeout_seconds,
                    Resolver resolver = ::getaddrinfo);
  ~SocketPrinterPort() override;
  SocketPrinterPort(const SocketPrinterPort&) = delete;
  SocketPrinterPort& operator=(const SocketPrinterPort&) = delete;

  PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) override;
  void Rearm() override;
  std::string RefusalReason(PrinterStatus status) const override;
  bool Streams() const override { return true; }
  StreamNews Stream() override;
  long EndRun(std::string_view addressee) override;
  void Finish() override;

  // What the socket's send buffer is set to hold (the system doubles it for its own use).
  static constexpr int kSendBuffer = 16 * 1024;

 private:
  enum class Peer { kUp, kHungUp, kReset };
  PrinterStatus Resolve(double deadline);
  PrinterStatus Connect(double deadline);
  bool StartConnecting();
  void NextAddress();
  void FreshTry();
  void Close();
  Peer PeerState(int& error);
  bool StillUp();
  std::uint64_t Unacknowledged() const;
  bool Drain();
  void Fail(std::string reason);

  PrinterStall stall_;
  HostLookup lookup_;
  std::vector<SocketAddress> addresses_;
  std::size_t next_ = 0;  // the address to connect to; the one that answered stays first
  int fd_ = -1;
  bool connected_ = false;      // fd_ is a connection, not one still being made
  bool lookup_failed_ = false;  // the resolver said no: not asked again until rearmed
  bool rearmed_ = false;        // the next step is a fresh full try
  bool stale_ = false;          // no address answered: look the host up again when rearmed
  bool failed_ = false;         // a connection lost bytes: none is made until rearmed
  std::string reason_;          // why it did
  std::uint64_t taken_ = 0;     // the bytes the connections took, in order (see StreamNews)
  std::uint64_t settled_ = 0;   // of which the printer has these or they are in lost_
  std::vector<StreamNews::Lost> lost_;
};

}  // namespace lablox
