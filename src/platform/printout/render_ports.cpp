#include "platform/printout/render_ports.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "platform/printout/label_renderer.h"

namespace lablox {

RenderPrinterPort::~RenderPrinterPort() = default;

PrinterStatus RenderPrinterPort::Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) {
  accepted = bytes.size();
  dirty_ = dirty_ || !bytes.empty();
  // Many labels at once (a list run's batch) are written out a few pages at a time, so
  // that the printer never keeps more than those however long the batch, and never so
  // many that it has to drop some.
  bool written = true;
  while (!bytes.empty()) {
    const void* feed = std::memchr(bytes.data(), 0x0C, bytes.size());
    const std::size_t n =
        feed ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(feed) - bytes.data()) + 1
             : bytes.size();
    printer_.Feed(bytes.first(n));
    bytes = bytes.subspan(n);
    if (!bytes.empty() && (printer_.finished_pages().size() >= kPagesAtOnce ||
                           printer_.kept_bytes() >= write_out_at_)) {
      published_feeds_ = printer_.form_feeds();
      published_pages_ = printer_.finished_pages().size();
      written = Rewrite(false) && written;
    }
  }
  if (!written) return PrinterStatus::kIoError;
  // A form feed ends a label: that is when the output catches up, and so at the end of
  // every print run; so does a page that ran off its foot. Only the port's own bytes say
  // so; it knows nothing of the program.
  const std::size_t finished = printer_.finished_pages().size();
  if (printer_.form_feeds() == published_feeds_ && finished <= published_pages_) {
    return PrinterStatus::kOk;
  }
  published_feeds_ = printer_.form_feeds();
  published_pages_ = finished;
  return Rewrite(false) ? PrinterStatus::kOk : PrinterStatus::kIoError;
}

void RenderPrinterPort::Preload(std::span<const std::uint8_t> bytes) {
  printer_.Feed(bytes);
  published_feeds_ = printer_.form_feeds();
  dirty_ = dirty_ || !bytes.empty();
}

bool RenderPrinterPort::Rewrite(bool closing) {
  try {
    Publish(printer_, closing);
    published_pages_ = printer_.finished_pages().size();
    dirty_ = false;
    error_.clear();
    return true;
  } catch (const std::exception& e) {
    error_ = e.what();
    return false;
  }
}

void RenderPrinterPort::Close() {
  if (closed_) return;
  closed_ = true;
  if (dirty_ || HoldsPages()) Rewrite(true);
  if (!error_.empty()) std::cerr << "lablox: " << error_ << "\n";
}

void PdfPrinterPort::Publish(EscpPrinter& printer, bool closing) {
  // The pages fed out, and at the end the one under the head; none the printer refused.
  std::span<const PrintedPage> pages = printer.finished_pages();
  const PrintedPage& current = printer.current_page();
  const bool last = closing && current.Inked() && !current.overfull;
  std::vector<PrintedPage> kept;
  if (last || std::any_of(pages.begin(), pages.end(), [](auto& p) { return p.overfull; })) {
    std::copy_if(pages.begin(), pages.end(), std::back_inserter(kept),
                 [](const PrintedPage& p) { return !p.overfull; });
    if (last) kept.push_back(current);
    pages = kept;
  }
  if (!writer_.started() || !pages.empty()) {
    // The file removed or replaced meanwhile: a new one from here on.
    if (writer_.started() && !file_.StillAtPath()) writer_ = LabelPdfWriter(look_);
    const bool started = writer_.started();
    const std::string bytes = writer_.Append(pages);
    try {
      if (started) {
        file_.Append(bytes);
      } else {
        file_.Create(bytes);
      }
    } catch (const std::runtime_error&) {
      writer_.UndoLastAppend();  // so that the pages kept are written again in whole
      throw;
    }
  }
  // Written for good: the printer need not keep them.
  printer.ReleaseFinishedPages();
}

std::string PdfPrinterPort::Where() const {
  const auto& filler = writer_.filler();
  if (!filler || filler->sheets() == 0) return file_.path();
  return file_.path() + SheetNote(filler->sheet(), filler->sheets(), filler->scaled());
}

std::string PngPageName(std::size_t n) {
  char name[32];
  std::snprintf(name, sizeof name, "label-%03zu.png", n);
  return name;
}

std::string PngSheetName(std::size_t n) {
  char name[32];
  std::snprintf(name, sizeof name, "sheet-%03zu.png", n);
  return name;
}

PngPrinterPort::PngPrinterPort(std::string directory, double dpi, PrinterLimits limits,
                               PageLook look)
    : RenderPrinterPort(limits), dir_(std::move(directory)), dpi_(dpi), look_(std::move(look)) {
  if (look_.sheet) filler_.emplace(*look_.sheet, look_.first_place);
}

std::string PngPrinterPort::Where() const {
  const std::string folder = (std::filesystem::path(dir_) / "").string();
  if (written_ == 0) return folder;
  const auto name = filler_ ? &PngSheetName : &PngPageName;
  std::string where = folder + name(1);
  if (written_ > 1) where += " to " + name(written_);
  if (filler_) where += SheetNote(filler_->sheet(), filler_->sheets(), filler_->scaled());
  return where;
}

void PngPrinterPort::EndSheet() {
  if (sheet_pages_.empty()) return;
  full_sheets_.push_back({std::move(sheet_pages_), sheet_first_});
  sheet_pages_.clear();
}

void PngPrinterPort::WriteSheets() {
  // Each stays queued until it is written, so a sheet that could not be is tried again.
  while (!full_sheets_.empty()) {
    const auto& [pages, first] = full_sheets_.front();
    const std::string path = (std::filesystem::path(dir_) / PngSheetName(written_ + 1)).string();
    ReplaceFile(path, PngOf(RasteriseSheet(pages, first, dpi_, look_)));
    ++written_;
    full_sheets_.pop_front();
  }
}

void PngPrinterPort::Publish(EscpPrinter& printer, bool closing) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) throw std::runtime_error("cannot make the folder " + dir_ + ": " + ec.message());
  const auto write = [&](const PrintedPage& page) {
    if (filler_) {
      // A sheet goes out when it is full, or when the port closes.
      const int place = filler_->next_place() % filler_->sheet().Places();
      const LabelOnSheet on = filler_->Place(page);
      if (on.new_sheet) EndSheet();
      if (sheet_pages_.empty()) sheet_first_ = place;
      sheet_pages_.push_back(page);
      if (filler_->next_place() == filler_->sheet().Places()) EndSheet();
      return;
    }
    const std::string path = (std::filesystem::path(dir_) / PngPageName(written_ + 1)).string();
    ReplaceFile(path, PngOf(RasterisePage(page, dpi_, look_)));
    ++written_;
  };
  const auto& finished = printer.finished_pages();
  for (; next_ < finished.size(); ++next_) {
    if (!finished[next_].overfull) write(finished[next_]);
  }
  // Written for good: the printer need not keep them.
  printer.ReleaseFinishedPages();
  next_ = 0;
  // At the end the label still under the head counts too, if anything is on it.
  const PrintedPage& current = printer.current_page();
  if (closing && !current.glyphs.empty()) write(current);
  if (closing) EndSheet();
  WriteSheets();
}

std::string PreviewNote(const RenderPrinterPort& preview) {
  if (!preview.error().empty()) return " (no preview: " + preview.error() + ")";
  return ", preview " + preview.Where();
}

}  // namespace lablox
