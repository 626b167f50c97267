#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/printer.h"

namespace lablox {

// A --printer target: socket://HOST[:PORT] for a network printer, otherwise a path (a file
// or a character device).
struct PrinterTarget {
  enum class Kind { kPath, kSocket } kind = Kind::kPath;
  std::string path;
  std::string host;
  std::string port = "9100";
};

// The target a --printer value names, or nothing when it is malformed.
std::optional<PrinterTarget> ParsePrinterTarget(const std::string& value);

std::unique_ptr<PrinterPort> OpenPrinterTarget(const PrinterTarget& target, double timeout);

}  // namespace lablox
