#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/targets/ipp_printer.h"
#include "platform/printer.h"
#include "platform/result.h"
#include "printout/label_renderer.h"

namespace lablox {

// A --printer target: socket://HOST[:PORT] for a network printer, pdf:FILE or png:DIR for
// the emulated printer's printout, cups:QUEUE (cups: for the default destination) or
// ipp://HOST[:PORT]/PATH and ipps://... for a printer that takes jobs (?raw or ?pdf after
// either forces what it is sent), otherwise a path (a file or a character device); a
// value shaped WORD:REST with no '/' before the colon is a kind or nothing, so a file of
// such a name is written ./WORD:REST. A capture file named *.prn gets a PDF of its labels
// beside it (labels.prn, labels.pdf).
struct PrinterTarget {
  enum class Kind { kPath, kSocket, kPdf, kPng, kIpp } kind = Kind::kPath;
  std::string path;     // the file, device, PDF or PNG folder
  std::string preview;  // for a *.prn path: the PDF beside it
  // With no preview made (--no-preview): the PDF a per-session capture file still turns
  // over with it, so no labels.pdf of an earlier session is left beside this one's file.
  std::string unmade_preview;
  std::string host;
  std::string port = "9100";
  // A capture file begun anew by each session that prints, the one before kept beside
  // it (see SessionFilePort); else a capture file is appended to.
  bool per_session = false;
  IppTarget ipp;
};

// The target a --printer value names, or why it is malformed.
Result<PrinterTarget> ParsePrinterTarget(const std::string& value);

// The resolution of the png: target's pages.
inline constexpr double kPngTargetDpi = 300;

// The port for a target; a capture file's preview starts from what the file already holds.
// Throws std::runtime_error when a per-session capture file cannot be made. The look is
// that of the emulated printer's pages (pdf:, png: and a capture file's preview); a device
// or a network printer gets its bytes as ever.
std::unique_ptr<PrinterPort> OpenPrinterTarget(const PrinterTarget& target, double timeout,
                                               const PageLook& look = {});

}  // namespace lablox
