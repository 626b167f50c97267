#include "app/targets/job_target_start.h"

#include <algorithm>
#include <string_view>

#include "app/targets/ipp_printer.h"

namespace lablox {

namespace {

constexpr int kPrinterStopped = 5;  // printer-state

// What a printer is sent: PDF pages, or the printer's own stream under one of these names.
constexpr std::string_view kTakenFormats[] = {"application/pdf", "application/octet-stream",
                                              "application/vnd.cups-raw",
                                              "application/vnd.epson.escp"};

std::string Said(const std::string& message) {
  return message.empty() ? std::string() : " (" + message + ")";
}

std::string Listed(const std::vector<std::string>& values) {
  std::string list;
  for (const std::string& value : values) list += (list.empty() ? "" : ", ") + value;
  return list;
}

}  // namespace

JobTargetVerdict JudgeJobTarget(const IppTarget& target, const JobTargetAnswer& answer) {
  JobTargetVerdict verdict;
  switch (answer.stop) {
    case JobTargetAnswer::Stop::kServer:
      verdict.refusal = "CUPS is not reachable: " + answer.problem;
      return verdict;
    case JobTargetAnswer::Stop::kQueue:
    case JobTargetAnswer::Stop::kPrinter:
      // A CUPS server answers for its queues; a printer of its own may just be off.
      if (target.cups) verdict.refusal = answer.problem;
      return verdict;
    case JobTargetAnswer::Stop::kNone:
      break;
  }
  const IppPrinterFacts& facts = answer.facts;
  if (target.cups && !facts.accepting) {
    verdict.refusal = "the queue is not accepting jobs" + Said(facts.state_message);
    return verdict;
  }
  const bool takes = facts.formats.empty() ||
                     std::any_of(facts.formats.begin(), facts.formats.end(), [](const auto& f) {
                       return std::find(std::begin(kTakenFormats), std::end(kTakenFormats), f) !=
                              std::end(kTakenFormats);
                     });
  if (target.format == IppTarget::Format::kAsk && !takes) {
    verdict.refusal =
        "the printer takes neither PDF nor a raw stream (it takes " + Listed(facts.formats) + ")";
    return verdict;
  }
  if (target.cups && facts.state == kPrinterStopped) {
    verdict.warning = "the queue is paused" + Said(facts.state_message) +
                      ": its jobs wait there until it is resumed";
  }
  return verdict;
}

}  // namespace lablox
