#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lablox {

// Where an IPP printer listens: an IPP Everywhere printer, or a CUPS queue on its server.
struct IppAddress {
  std::string host;  // a host name, or the path of the server's local socket
  int port = 631;
  bool encrypted = false;  // ipps://
  std::string resource;    // "/ipp/print", "/printers/QUEUE"
  std::string uri;         // the printer-uri the requests name
};

// What a printer says of itself.
struct IppPrinterFacts {
  std::vector<std::string> formats;  // document-format-supported
  std::vector<std::string> media;    // media-supported
  std::string model;                 // printer-make-and-model
};

// One document to print as a job of its own.
struct IppDocument {
  std::string format;  // "application/pdf"
  std::string title;   // job-name, UTF-8
  std::string media;   // empty for the printer's default
  std::span<const std::uint8_t> data;
};

// Every exchange is bounded by timeout seconds: the connection, and each wait for the
// server to take or give bytes. Each returns the server's (or the system's) own message on
// failure, nothing on success.
std::optional<std::string> AskPrinter(const IppAddress& printer, double timeout,
                                      IppPrinterFacts& facts);
std::optional<std::string> PrintDocument(const IppAddress& printer, double timeout,
                                         const IppDocument& document);

// The CUPS queue's address on the user's CUPS server; an empty queue names the default
// destination. Fails when there is none of that name, or no default.
std::optional<std::string> FindCupsQueue(const std::string& queue, double timeout,
                                         IppAddress& address);

// Splits ipp://HOST[:PORT]/PATH or ipps://...; nothing when it is not such a URI.
std::optional<IppAddress> IppAddressOf(const std::string& uri, std::string* why = nullptr);

// The name among the printer's media that has this size (within a tenth of a millimetre),
// or else a custom size: CUPS's "Custom.4x2in" for a CUPS queue, the self-describing
// "custom_4x2in_4x2in" for an IPP printer.
std::string MediaForSize(const std::vector<std::string>& supported, double width_in,
                         double height_in, bool cups);

}  // namespace lablox
