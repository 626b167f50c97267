#pragma once

#include <optional>
#include <string>

#include "platform/devices/ipp_exchange.h"

namespace lablox {

struct IppTarget;

// What asking a CUPS queue or an IPP printer about itself came to, before a session: where
// the asking stopped (nowhere: the printer's facts came), and why.
struct JobTargetAnswer {
  // kServer: the CUPS server was not reached; kQueue: it has no such queue; kPrinter: the
  // printer (or CUPS, for its queue) did not answer as it should.
  enum class Stop { kNone, kServer, kQueue, kPrinter } stop = Stop::kNone;
  std::string problem;
  IppPrinterFacts facts;  // when it stopped nowhere
};

// What the start of a session makes of it: why no job of the session could print (the
// session is not begun), and what the user should know though the jobs can go.
struct JobTargetVerdict {
  std::optional<std::string> refusal;
  std::optional<std::string> warning;
};

// A CUPS queue must be reached, exist and accept jobs; one that is paused only holds its
// jobs, which is a warning. An IPP printer that does not answer may be off, which the
// alignment prompt is for: only one that answers is judged. Either is refused when it
// says it takes neither PDF nor a raw stream, unless ?raw or ?pdf chose for it.
JobTargetVerdict JudgeJobTarget(const IppTarget& target, const JobTargetAnswer& answer);

}  // namespace lablox
