// What a session makes, before it begins, of what a CUPS server or an IPP printer said of
// itself: asked for real in the end-to-end tests (a closed port, ippeveprinter); here the
// answers no test server gives (a queue paused, or not accepting jobs).
#include "app/targets/job_target_start.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/targets/ipp_printer.h"

namespace lablox::test {
namespace {

using Stop = JobTargetAnswer::Stop;

IppTarget Cups(IppTarget::Format format = IppTarget::Format::kAsk) {
  IppTarget target;
  target.cups = true;
  target.queue = "Office";
  target.format = format;
  return target;
}

IppTarget Ipp(IppTarget::Format format = IppTarget::Format::kAsk) {
  IppTarget target;
  target.uri = "ipp://printer.local/ipp/print";
  target.format = format;
  return target;
}

JobTargetAnswer Stopped(Stop stop, std::string problem) {
  JobTargetAnswer answer;
  answer.stop = stop;
  answer.problem = std::move(problem);
  return answer;
}

JobTargetAnswer Answered(std::vector<std::string> formats, int state = 3, bool accepting = true,
                         std::string message = "", std::string model = "") {
  JobTargetAnswer answer;
  answer.facts.formats = std::move(formats);
  answer.facts.state = state;
  answer.facts.accepting = accepting;
  answer.facts.state_message = std::move(message);
  answer.facts.model = std::move(model);
  return answer;
}

TEST(JobTargetStart, RefusesWhatCanNeverPrintAndWarnsOfAPausedQueue) {
  const std::vector<std::string> pdf = {"application/pdf", "image/urf"};
  const std::vector<std::string> raster = {"image/pwg-raster", "image/urf"};
  struct Case {
    const char* what;
    IppTarget target;
    JobTargetAnswer answer;
    std::optional<std::string> refusal;
    std::optional<std::string> warning;
  } cases[] = {
      {"CUPS not there",
       Cups(),
       Stopped(Stop::kServer, "cannot connect to localhost:631: Connection refused"),
       "CUPS is not reachable: cannot connect to localhost:631: Connection refused",
       {}},
      {"no such queue",
       Cups(),
       Stopped(Stop::kQueue, "no printer named Office: The printer or class does not exist."),
       "no printer named Office: The printer or class does not exist.",
       {}},
      {"CUPS silent about its queue",
       Cups(),
       Stopped(Stop::kPrinter, "the printer did not answer: timed out"),
       "the printer did not answer: timed out",
       {}},
      {"a queue rejecting jobs",
       Cups(),
       Answered(pdf, 3, false, "Out for repair"),
       "the queue is not accepting jobs (Out for repair)",
       {}},
      {"a queue rejecting jobs, no reason",
       Cups(),
       Answered(pdf, 3, false),
       "the queue is not accepting jobs",
       {}},
      {"a paused queue holds its jobs",
       Cups(),
       Answered(pdf, 5, true, "Paused"),
       {},
       "the queue is paused (Paused): its jobs wait there until it is resumed"},
      {"a queue at work", Cups(), Answered(pdf, 4), {}, {}},
      {"a raw queue lists every format",
       Cups(),
       Answered({"application/octet-stream", "application/pdf"}, 3, true, "", "Local Raw Printer"),
       {},
       {}},
      {"a queue of neither",
       Cups(),
       Answered(raster),
       "the printer takes neither PDF nor a raw stream (it takes image/pwg-raster, image/urf)",
       {}},
      // A printer of its own that does not answer may be off: the alignment prompt is for it.
      {"an IPP printer off",
       Ipp(),
       Stopped(Stop::kPrinter, "cannot connect to printer.local:631: timed out"),
       {},
       {}},
      {"an IPP printer of neither",
       Ipp(),
       Answered(raster),
       "the printer takes neither PDF nor a raw stream (it takes image/pwg-raster, image/urf)",
       {}},
      {"an IPP printer of the Epson's stream",
       Ipp(),
       Answered({"application/vnd.epson.escp", "image/urf"}),
       {},
       {}},
      {"an IPP printer of any stream", Ipp(), Answered({"application/octet-stream"}), {}, {}},
      {"an IPP printer of PDF", Ipp(), Answered(pdf), {}, {}},
      {"a printer that lists no formats", Ipp(), Answered({}), {}, {}},
      // ?raw and ?pdf choose over the printer's word; its job says how that went.
      {"raw forced", Ipp(IppTarget::Format::kRaw), Answered(raster), {}, {}},
      {"PDF forced", Cups(IppTarget::Format::kPdf), Answered(raster), {}, {}},
      // Of an IPP printer only its formats are judged.
      {"an IPP printer stopped", Ipp(), Answered(pdf, 5, false), {}, {}},
  };
  for (const Case& c : cases) {
    const JobTargetVerdict verdict = JudgeJobTarget(c.target, c.answer);
    EXPECT_EQ(verdict.refusal, c.refusal) << c.what;
    EXPECT_EQ(verdict.warning, c.warning) << c.what;
  }
}

}  // namespace
}  // namespace lablox::test
