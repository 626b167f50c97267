#include "platform/devices/printer_targets.h"

#include <algorithm>
#include <cctype>

#include "platform/devices/printer_target.h"
#include "platform/devices/socket_printer.h"

namespace lablox {

std::optional<PrinterTarget> ParsePrinterTarget(const std::string& value) {
  constexpr std::string_view kScheme = "socket://";
  PrinterTarget target;
  if (value.rfind(kScheme, 0) != 0) {
    if (value.empty()) return std::nullopt;
    target.path = value;
    return target;
  }
  target.kind = PrinterTarget::Kind::kSocket;
  std::string rest = value.substr(kScheme.size());
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  // [v6 address]:port, host:port, or a host alone.
  std::size_t colon = std::string::npos;
  if (!rest.empty() && rest.front() == '[') {
    const std::size_t close = rest.find(']');
    if (close == std::string::npos) return std::nullopt;
    target.host = rest.substr(1, close - 1);
    if (close + 1 < rest.size()) {
      if (rest[close + 1] != ':') return std::nullopt;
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
  if (target.host.empty() || target.host.find_first_of("/ ") != std::string::npos || !digits ||
      std::stoi(target.port) < 1 || std::stoi(target.port) > 65535) {
    return std::nullopt;
  }
  return target;
}

std::unique_ptr<PrinterPort> OpenPrinterTarget(const PrinterTarget& target, double timeout) {
  if (target.kind == PrinterTarget::Kind::kSocket) {
    return std::make_unique<SocketPrinterPort>(target.host, target.port, timeout);
  }
  return std::make_unique<PathPrinterPort>(target.path, timeout);
}

}  // namespace lablox
