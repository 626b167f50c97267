#include "printout/render_printer_port.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include "printout/label_sheet.h"
#include "printout/sheet_filler.h"

namespace lablox {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

RenderPrinterPort::~RenderPrinterPort() = default;

PrinterStatus RenderPrinterPort::Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) {
  // The bytes count as taken up to the last write that went well.
  const std::uint64_t first = fed_;
  std::uint64_t good = first;
  bool written = true;
  Emulate(bytes, [&](Batch batch) {
    const Outcome outcome = WriteOut(batch);
    if (written) good = outcome.ok ? batch.end : std::max(first, LostFrom(batch, outcome));
    written = written && outcome.ok;
    Recycle(batch.pages);
  });
  if (written) {
    accepted = bytes.size();
    return PrinterStatus::kOk;
  }
  accepted = static_cast<std::size_t>(good - first);
  return PrinterStatus::kIoError;
}

void RenderPrinterPort::Emulate(std::span<const std::uint8_t> bytes,
                                const std::function<void(Batch)>& due) {
  const int feeds_before = printer_.form_feeds();
  const std::size_t ink_before = printer_.current_page().glyphs.size();
  // Many labels at once (a list run's batch) are written out a few pages at a time, so
  // that the printer never keeps more than those however long the batch, and never so
  // many that it has to drop some.
  const auto write_out = [&] { due(Gather(false)); };
  while (!bytes.empty()) {
    const void* feed = std::memchr(bytes.data(), 0x0C, bytes.size());
    const std::size_t n =
        feed ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(feed) - bytes.data()) + 1
             : bytes.size();
    printer_.Feed(bytes.first(n));
    bytes = bytes.subspan(n);
    fed_ += n;
    while (page_ends_.size() < printer_.finished_pages().size()) page_ends_.push_back(fed_);
    if (!bytes.empty() && (printer_.finished_pages().size() >= pages_at_once_ ||
                           printer_.kept_bytes() >= write_out_at_)) {
      write_out();
    }
  }
  const PrintedPage& current = printer_.current_page();
  printed_ = printed_ || printer_.form_feeds() != feeds_before ||
             current.glyphs.size() != ink_before || current.overfull;
  // A form feed ends a label: that is when the output catches up, and so at the end of
  // every print run; so does a page that ran off its foot. Only the port's own bytes say
  // so; it knows nothing of the program.
  if (printer_.form_feeds() != published_feeds_ ||
      printer_.finished_pages().size() > published_pages_) {
    write_out();
  }
}

void RenderPrinterPort::Preload(std::span<const std::uint8_t> bytes) {
  const EscpPrinter::UpperHalf before = printer_.upper_half();
  printer_.Feed(bytes);
  preloaded_.characters += printer_.upper_half().characters - before.characters;
  preloaded_.rules += printer_.upper_half().rules - before.rules;
  published_feeds_ = printer_.form_feeds();
  published_pages_ = printer_.finished_pages().size();
  // Their bytes come before the session's first.
  page_ends_.resize(published_pages_, 0);
}

RenderPrinterPort::Batch RenderPrinterPort::Gather(bool closing) {
  Batch batch;
  batch.closing = closing;
  batch.begin = batch_begin_;
  batch.end = fed_;
  batch.pages_end = page_ends_.empty() ? batch_begin_ : page_ends_.back();
  published_feeds_ = printer_.form_feeds();
  published_pages_ = 0;
  std::vector<PrintedPage> finished = printer_.TakeFinishedPages();
  for (std::size_t i = 0; i < finished.size(); ++i) {
    if (finished[i].overfull) continue;
    CountPast(finished[i]);
    batch.starts.push_back(i == 0 ? batch_begin_ : std::max(batch_begin_, page_ends_[i - 1]));
    batch.pages.push_back(std::move(finished[i]));
  }
  const PrintedPage& current = printer_.current_page();
  if (closing && current.Inked() && !current.overfull) {
    CountPast(current);
    batch.starts.push_back(batch.pages_end);
    batch.pages.push_back(current);
  }
  pages_ += static_cast<long>(batch.pages.size());
  printed_ = printed_ || !batch.pages.empty();
  page_ends_.clear();
  batch_begin_ = fed_;
  return batch;
}

RenderPrinterPort::Outcome RenderPrinterPort::WriteOut(Batch& batch) {
  Outcome outcome;
  const std::size_t fresh = batch.pages.size();
  // The disk was full a moment ago: the pages fed out since are not tried, and are lost.
  if (!batch.closing && !may_retry_ && clock_() < retry_at_) {
    lost_ += static_cast<long>(fresh);
    outcome.ok = fresh == 0;
    outcome.skipped = true;
    return outcome;
  }
  // The pages held for a second try come first, then those fed out since.
  const std::size_t retried = retry_.size();
  std::vector<PrintedPage> gathered;
  std::span<const PrintedPage> pages = batch.pages;
  if (retried > 0) {
    gathered = std::move(retry_);
    std::move(batch.pages.begin(), batch.pages.end(), std::back_inserter(gathered));
    pages = gathered;
  }
  retry_.clear();
  std::size_t taken = 0;
  try {
    Publish(pages, batch.closing, taken);
  } catch (const std::exception& e) {
    error_ = e.what();
    lost_reason_ = error_;
    // Pages on their second try are lost; the others get one more, once the disk may
    // have room.
    lost_ += static_cast<long>(taken < retried ? retried - taken : 0);
    outcome.ok = false;
    outcome.written = taken > retried ? taken - retried : 0;
    retry_.assign(pages.begin() + static_cast<std::ptrdiff_t>(std::max(taken, retried)),
                  pages.end());
    may_retry_ = false;
    retry_at_ = clock_() + back_off_;
    back_off_ = std::min(back_off_ * 2, kLongestBackOff);
    if (batch.closing) {
      lost_ += static_cast<long>(retry_.size());
      retry_.clear();
    }
    return outcome;
  }
  outcome.written = fresh;
  error_.clear();
  back_off_ = kFirstBackOff;
  return outcome;
}

std::uint64_t RenderPrinterPort::LostFrom(const Batch& batch, const Outcome& outcome) {
  if (outcome.skipped) return batch.begin;
  return outcome.written < batch.starts.size() ? batch.starts[outcome.written] : batch.pages_end;
}

std::optional<RenderPrinterPort::Batch> RenderPrinterPort::Closing() {
  if (closed_) return std::nullopt;
  closed_ = true;
  // A session that printed nothing leaves the output as it found it.
  if (!printed_) return std::nullopt;
  return Gather(true);
}

void RenderPrinterPort::Close() {
  // A write that fails is said by the summary, from RefusalReason and PagesMissing, not
  // here.
  if (std::optional<Batch> last = Closing()) WriteOut(*last);
}

void RenderPrinterPort::CountPast(const PrintedPage& page) {
  if (!count_past_ || page.label_size < 1 || page.label_size > 3) return;
  const InkReach ink = InkOf(page);
  const LabelSheet label = SheetOf(page);
  // A hair of slack for the dots' rounding at an edge the ink only meets.
  constexpr double kSlack = 1e-6;
  const auto size = static_cast<std::size_t>(page.label_size);
  if (ink.right > label.width + kSlack) ++past_right_[size];
  if (ink.bottom > label.height + kSlack) ++past_foot_[size];
}

PrinterPort::MissingPages RenderPrinterPort::PagesMissing() const {
  const auto dropped = static_cast<long>(printer_.dropped_pages());
  MissingPages pages;
  pages.missing = lost_ + dropped + static_cast<long>(PagesHeld() + retry_.size());
  pages.of = pages_ + dropped;
  pages.past_right = past_right_;
  pages.past_foot = past_foot_;
  pages.italic_upper = printer_.upper_half().characters - preloaded_.characters;
  pages.italic_rules = printer_.upper_half().rules - preloaded_.rules;
  pages.reason = lost_reason_.empty() ? std::string("the printer kept no more") : lost_reason_;
  return pages;
}

}  // namespace lablox
