#include "app/targets/printer_targets.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "app/targets/session_file.h"
#include "platform/devices/path_printer.h"
#include "platform/devices/socket_printer.h"
#include "printout/preview_printer_port.h"
#include "printout/render_ports.h"

namespace lablox {

namespace {

// cups:QUEUE, cups:, ipp://..., ipps://..., each with an optional ?raw or ?pdf.
Result<PrinterTarget> ParseJobTarget(std::string value) {
  const auto refuse = [](std::string reason) -> Result<PrinterTarget> {
    return Refused(std::move(reason));
  };
  PrinterTarget target;
  target.kind = PrinterTarget::Kind::kIpp;
  for (const auto& [suffix, format] :
       {std::pair{std::string_view("?raw"), IppTarget::Format::kRaw},
        std::pair{std::string_view("?pdf"), IppTarget::Format::kPdf}}) {
    if (value.size() >= suffix.size() && value.ends_with(suffix)) {
      target.ipp.format = format;
      value.resize(value.size() - suffix.size());
    }
  }
  if (value.find('?') != std::string::npos)
    return refuse("the only choices after '?' are raw and pdf");
  if (value.rfind("cups:", 0) == 0) {
    target.ipp.cups = true;
    target.ipp.queue = value.substr(5);
    // CUPS names a queue with printable characters other than blank, '/', '\\' and '#'.
    const bool printable = std::all_of(target.ipp.queue.begin(), target.ipp.queue.end(),
                                       [](unsigned char c) { return c > ' ' && c < 0x7f; });
    if (!printable || target.ipp.queue.find_first_of("/\\#") != std::string::npos ||
        target.ipp.queue.size() > 127) {
      return refuse("a queue name is printable, without blanks, '/', '\\' or '#'");
    }
    return target;
  }
  if (const Result<IppAddress> address = IppAddressOf(value); !address) {
    return refuse(address.error());
  }
  target.ipp.uri = value;
  return target;
}

// The kinds of target named WORD:..., as they are written.
constexpr std::string_view kKinds[] = {"socket://", "cups:", "ipp://", "ipps://", "pdf:", "png:"};

// Why a value shaped like KIND:REST, with no '/' before the colon, is no target: its word
// is no kind's, or is written otherwise ("ipp:printer"). Nothing for one that is a kind's,
// or that is not so shaped (a path). Such a name as a file is a mistaken kind more often
// than not; ./NAME names the file.
std::optional<std::string> UnknownKind(const std::string& value) {
  const std::size_t colon = value.find(':');
  if (colon == 0 || colon == std::string::npos) return std::nullopt;
  const std::string_view word = std::string_view(value).substr(0, colon);
  // A word as a URI scheme is one: a letter, then letters, digits, '+', '-' or '.'.
  const bool scheme = std::isalpha(static_cast<unsigned char>(word.front())) &&
                      std::all_of(word.begin(), word.end(), [](unsigned char c) {
                        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
                      });
  if (!scheme) return std::nullopt;
  std::string kinds;
  for (const std::string_view kind : kKinds) {
    if (value.starts_with(kind)) return std::nullopt;
    kinds += (kinds.empty() ? "" : ", ") + std::string(kind);
  }
  const std::string written = "./" + value;
  for (const std::string_view kind : kKinds) {
    if (kind.substr(0, kind.find(':')) == word) {
      return std::string(word) + " targets are written " + std::string(kind) +
             "...; a file of this name is " + written;
    }
  }
  return std::string(word) + ": is no kind of target (the kinds are " + kinds +
         "); a file of this name is " + written;
}

}  // namespace

Result<PrinterTarget> ParsePrinterTarget(const std::string& value) {
  constexpr std::string_view kScheme = "socket://";
  const auto refuse = [](const char* reason) -> Result<PrinterTarget> { return Refused(reason); };
  if (const std::optional<std::string> unknown = UnknownKind(value)) return Refused(*unknown);
  PrinterTarget target;
  if (value.rfind("cups:", 0) == 0 || value.rfind("ipp://", 0) == 0 ||
      value.rfind("ipps://", 0) == 0) {
    return ParseJobTarget(value);
  }
  for (const auto& [prefix, kind] :
       {std::pair{std::string_view("pdf:"), PrinterTarget::Kind::kPdf},
        std::pair{std::string_view("png:"), PrinterTarget::Kind::kPng}}) {
    if (value.rfind(prefix, 0) == 0) {
      if (value.size() == prefix.size()) {
        return refuse(kind == PrinterTarget::Kind::kPdf ? "pdf: needs a file name"
                                                        : "png: needs a folder");
      }
      target.kind = kind;
      target.path = value.substr(prefix.size());
      return target;
    }
  }
  if (value.rfind(kScheme, 0) != 0) {
    if (value.empty()) return refuse("no file or device named");
    target.path = value;
    const std::filesystem::path file(value);
    if (file.extension() == ".prn" && file.stem() != "") {
      target.preview = std::filesystem::path(file).replace_extension(".pdf").string();
    }
    return target;
  }
  target.kind = PrinterTarget::Kind::kSocket;
  std::string rest = value.substr(kScheme.size());
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  // [v6 address]:port, host:port, or a host alone.
  std::size_t colon = std::string::npos;
  if (!rest.empty() && rest.front() == '[') {
    const std::size_t close = rest.find(']');
    if (close == std::string::npos) return refuse("the address has no closing ']'");
    target.host = rest.substr(1, close - 1);
    if (close + 1 < rest.size()) {
      if (rest[close + 1] != ':') return refuse("a ':' and a port must follow the ']'");
      colon = close + 1;
    }
  } else {
    colon = rest.rfind(':');
    target.host = rest.substr(0, colon);
  }
  if (colon != std::string::npos) target.port = rest.substr(colon + 1);
  const bool digits = !target.port.empty() && target.port.size() <= 5 &&
                      std::all_of(target.port.begin(), target.port.end(),
                                  [](unsigned char c) { return std::isdigit(c); });
  if (target.host.empty()) return refuse("no host name");
  if (target.host.find_first_of("/ ") != std::string::npos) {
    return refuse("a host name holds no '/' or blank");
  }
  if (!digits || std::stoi(target.port) < 1 || std::stoi(target.port) > 65535) {
    return refuse("the port must be a number from 1 to 65535");
  }
  return target;
}

std::unique_ptr<PrinterPort> OpenPrinterTarget(const PrinterTarget& target, double timeout,
                                               const PageLook& look) {
  if (target.kind == PrinterTarget::Kind::kSocket) {
    return std::make_unique<SocketPrinterPort>(target.host, target.port, timeout);
  }
  if (target.kind == PrinterTarget::Kind::kPdf)
    return std::make_unique<PdfPrinterPort>(target.path, PrinterLimits{}, look);
  if (target.kind == PrinterTarget::Kind::kIpp) {
    return std::make_unique<IppPrinterPort>(target.ipp, timeout, PrinterLimits{}, look);
  }
  if (target.kind == PrinterTarget::Kind::kPng) {
    return std::make_unique<PngPrinterPort>(target.path, kPngTargetDpi, PrinterLimits{}, look);
  }
  // The preview belongs to a capture file only, never to a device or a pipe.
  std::error_code ec;
  const auto type = std::filesystem::status(target.path, ec).type();
  const bool file =
      type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::regular;
  if (target.per_session && file) {
    const bool made = !target.preview.empty();
    return std::make_unique<SessionFilePort>(
        target.path, made ? target.preview : target.unmade_preview, timeout, look, made);
  }
  auto raw = std::make_unique<PathPrinterPort>(target.path, timeout);
  if (target.preview.empty() || !file) return raw;
  auto port = std::make_unique<PreviewPrinterPort>(std::move(raw), target.preview, look);
  port->ShowFileSoFar(target.path);
  return port;
}

}  // namespace lablox
