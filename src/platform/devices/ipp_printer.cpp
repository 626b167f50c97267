#include "platform/devices/ipp_printer.h"

#include <algorithm>
#include <exception>
#include <iostream>

#include "platform/cp437.h"
#include "platform/printout/label_pdf_writer.h"
#include "platform/printout/label_renderer.h"
#include "platform/printout/label_sheet.h"

namespace lablox {

namespace {

constexpr std::string_view kCupsRawQueueModel = "Local Raw Printer";

bool Has(const std::vector<std::string>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

std::string JobTitle(std::string_view addressee) {
  const std::size_t first = addressee.find_first_not_of(' ');
  if (first == std::string_view::npos) return "LABLOX";
  const std::size_t last = addressee.find_last_not_of(' ');
  std::string title = "LABLOX: ";
  for (const char c : addressee.substr(first, last - first + 1)) {
    AppendUtf8(title, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  }
  return title;
}

IppPrinterPort::IppPrinterPort(IppTarget target, double timeout, PrinterLimits limits,
                               PageLook look)
    : target_(std::move(target)),
      timeout_(timeout),
      limits_(limits),
      look_(look),
      printer_(limits) {}

PrinterStatus IppPrinterPort::Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) {
  // Taken now, printed when the run ends; a job refused then counts these steps lost.
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  printer_.Feed(bytes);
  ++steps_;
  accepted = bytes.size();
  return PrinterStatus::kOk;
}

std::string IppPrinterPort::Where() const {
  const std::string note = sheets_ > 0 ? SheetNote(*look_.sheet, sheets_, scaled_) : "";
  if (!target_.cups) return target_.uri + note;
  if (!target_.queue.empty()) return "cups:" + target_.queue + note;
  if (!queue_name_.empty()) return "cups:" + queue_name_ + " (the default printer)" + note;
  return "the default CUPS printer" + note;
}

std::optional<std::string> IppPrinterPort::Reach() {
  if (!address_) {
    IppAddress address;
    if (target_.cups) {
      if (auto problem = FindCupsQueue(target_.queue, timeout_, address)) return problem;
      queue_name_ = address.resource.substr(address.resource.rfind('/') + 1);
    } else {
      std::string why;
      const auto parsed = IppAddressOf(target_.uri, &why);
      if (!parsed) return target_.uri + ": " + why;
      address = *parsed;
    }
    address_ = address;
  }
  if (!facts_) {
    IppPrinterFacts facts;
    if (auto problem = AskPrinter(*address_, timeout_, facts)) return problem;
    facts_ = facts;
  }
  return std::nullopt;
}

std::optional<std::string> IppPrinterPort::SendJob(std::string_view addressee) {
  if (auto problem = Reach()) return problem;
  // A CUPS raw queue passes on whatever it is given and so lists every format: it is
  // known by its model instead.
  const bool takes_pdf =
      Has(facts_->formats, "application/pdf") && facts_->model != kCupsRawQueueModel;
  const bool raw = target_.format == IppTarget::Format::kRaw ||
                   (target_.format == IppTarget::Format::kAsk && !takes_pdf);
  IppDocument document;
  document.title = JobTitle(addressee);
  std::string pdf;
  if (raw) {
    // The printer's own name for the stream if it has one, else CUPS's raw data, else bytes.
    document.format = "application/octet-stream";
    for (const char* format : {"application/vnd.cups-raw", "application/vnd.epson.escp"}) {
      if (Has(facts_->formats, format)) document.format = format;
    }
    document.data = bytes_;
  } else {
    std::vector<PrintedPage> pages;
    for (const PrintedPage& page : printer_.finished_pages()) {
      if (page.Inked() && !page.overfull) pages.push_back(page);
    }
    if (pages.empty()) return std::nullopt;  // feeds alone: no sheet to print
    // On sheets, each job begins a sheet of its own: the first where --sheet-start says.
    LabelPdfWriter writer(look_);
    try {
      pdf = writer.Append(pages);
    } catch (const std::exception& e) {
      return e.what();
    }
    const LabelSheet sheet = SheetOf(pages.front());
    document.format = "application/pdf";
    document.media = look_.sheet
                         ? std::string(look_.sheet->paper.media)
                         : MediaForSize(facts_->media, sheet.width, sheet.height, target_.cups);
    document.data = std::span(reinterpret_cast<const std::uint8_t*>(pdf.data()), pdf.size());
    std::optional<std::string> problem = PrintDocument(*address_, timeout_, document);
    if (!problem && writer.filler()) {
      sheets_ += writer.filler()->sheets();
      scaled_ += writer.filler()->scaled();
      look_.first_place = 0;
    }
    return problem;
  }
  return PrintDocument(*address_, timeout_, document);
}

long IppPrinterPort::EndRun(std::string_view addressee) {
  if (steps_ == 0) return 0;
  std::optional<std::string> problem = SendJob(addressee);
  // The run is done with either way: the next run is a job of its own.
  const long steps = steps_;
  bytes_.clear();
  steps_ = 0;
  printer_.ReleaseFinishedPages();
  if (!problem) return 0;
  error_ = *problem;
  // A printer that did not answer may be there next time: ask again then.
  facts_.reset();
  if (target_.cups) address_.reset();
  return steps;
}

void IppPrinterPort::Finish() {
  if (finished_) return;
  finished_ = true;
  const bool inked = std::any_of(printer_.finished_pages().begin(), printer_.finished_pages().end(),
                                 [](const PrintedPage& page) { return page.Inked(); }) ||
                     printer_.current_page().Inked();
  if (steps_ == 0 || !inked) return;
  if (EndRun({}) > 0) std::cerr << "lablox: " << Where() << ": " << error_ << "\n";
}

}  // namespace lablox
