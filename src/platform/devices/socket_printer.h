#pragma once

#include <string>

#include "platform/printer.h"

namespace lablox {

// A network printer spoken to over AppSocket: the raw byte stream on a TCP connection
// (port 9100 unless told otherwise). The connection is made when first needed and again
// after a failure; connecting and writing each give up after the printer timeout.
class SocketPrinterPort : public PrinterPort {
 public:
  SocketPrinterPort(std::string host, std::string port, double timeout_seconds);
  ~SocketPrinterPort() override;
  SocketPrinterPort(const SocketPrinterPort&) = delete;
  SocketPrinterPort& operator=(const SocketPrinterPort&) = delete;

  PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) override;

 private:
  PrinterStatus Connect(double deadline);
  void Close();
  bool PeerHungUp();

  std::string host_;
  std::string port_;
  double timeout_;
  int fd_ = -1;
};

}  // namespace lablox
