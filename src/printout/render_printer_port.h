#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "printout/escp_printer.h"

namespace lablox {

// A printer that is not there: the bytes go to an emulated Epson and what it prints is
// written out as pages are fed out (at every form feed, the end of a label) and when the
// port closes. A page the printer refused to keep (overfull) is left out without a word.
//
// A session that prints nothing (no form feed, no ink) writes nothing, however it ends,
// so what the output held before is left as it was.
//
// When a write fails (a full disk), its pages get one more try, and the pages fed out
// meanwhile are not written at all, so that a full disk costs no more than a printer that
// refuses: the next try comes with the next print run, when the user acts, or after a
// back-off that doubles from one second to half a minute. A page that is not written
// counts as missing (PagesMissing), and the step that fed it out as refused.
// Seconds on a steady clock.
double SteadySeconds();

class RenderPrinterPort : public PrinterPort {
 public:
  explicit RenderPrinterPort(PrinterLimits limits)
      : printer_(limits), write_out_at_(limits.kept_bytes / 2), clock_(&SteadySeconds) {}
  ~RenderPrinterPort() override;
  PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) override;
  // The last output failure, or empty.
  const std::string& error() const { return error_; }
  std::string RefusalReason(PrinterStatus status) const override {
    return error_.empty() ? PrinterPort::RefusalReason(status) : error_;
  }
  void Rearm() override { may_retry_ = true; }
  long EndRun(std::string_view) override {
    may_retry_ = true;
    return 0;
  }
  void Finish() override { Close(); }
  void LabelSizeIs(int label_size) override { printer_.TellLabelSize(label_size); }
  void LabelTextIs(ToldLabelText text) override { printer_.TellText(std::move(text)); }
  MissingPages PagesMissing() const override;
  // Many labels taken at once are written out this many pages at a time (64 unless told).
  void WriteOutEvery(std::size_t pages) { pages_at_once_ = pages; }
  // The clock the back-off is timed by, in seconds (a steady clock unless told).
  using Clock = double (*)();
  void UseClock(Clock clock) { clock_ = clock; }

  // Bytes printed before this session (a capture file's earlier labels): they are in the
  // output from the next time it is written, which they do not bring forward.
  void Preload(std::span<const std::uint8_t> bytes);

  // The port's work in two halves, which Take does one after the other and a list run's
  // pipeline (see PipelinedRenderPort) does on threads of their own: the printer's
  // emulation, which gathers the pages fed out into batches where they are to be written
  // out, and the writing out. Bytes are counted from the first one taken this session.
  struct Batch {
    std::vector<PrintedPage> pages;     // to be written, in order (an overfull one left out)
    std::vector<std::uint64_t> starts;  // where the bytes of each page began
    std::uint64_t begin = 0;            // where the batch's bytes began
    std::uint64_t pages_end = 0;        // where those of its last page fed out ended
    std::uint64_t end = 0;              // the bytes taken when it was gathered
    bool closing = false;               // the last batch, with the page under the head
  };
  struct Outcome {
    bool ok = true;
    std::size_t written = 0;  // of the batch's pages, from the first
    bool skipped = false;     // none was tried: the disk was full a moment ago
  };
  // Feeds the bytes to the printer, calling due with each batch to write out.
  void Emulate(std::span<const std::uint8_t> bytes, const std::function<void(Batch)>& due);
  // Writes out the batch's pages after those held for another try.
  Outcome WriteOut(Batch& batch);
  // Where the bytes that did not reach the output begin, when the outcome was not ok:
  // the batch's bytes from there to its end are lost.
  static std::uint64_t LostFrom(const Batch& batch, const Outcome& outcome);
  // Pages written out: their room goes to the pages to come (see EscpPrinter::Recycle).
  void Recycle(std::vector<PrintedPage>& pages) { printer_.Recycle(pages); }
  // The port closes: the last batch, when the session printed anything. Close then does
  // nothing more.
  std::optional<Batch> Closing();

 protected:
  // Writes the pages, in order after those written before (at the end, with closing, the
  // last of them may be the one under the head). taken says how many of them, from the
  // first, the output now has or holds to write later (see PagesHeld); throws
  // std::runtime_error when the rest could not be written.
  virtual void Publish(std::span<const PrintedPage> pages, bool closing, std::size_t& taken) = 0;
  // Call from the destructor of the class that implements Publish.
  void Close();
  // Whether a page's ink past its told label's edges is cut and counted (not on sheets,
  // where it is scaled down instead).
  void CountInkPastEdges(bool count) { count_past_ = count; }
  // The emulated printer's character table (code page 437 unless told).
  void UseTable(CharacterTable table) { printer_.UseTable(table); }
  // Pages taken but held back (a sheet not yet full, or one that could not be written),
  // which a later Publish writes out.
  virtual std::size_t PagesHeld() const { return 0; }

 private:
  static constexpr double kFirstBackOff = 1;
  static constexpr double kLongestBackOff = 30;
  // The printer's finished pages (and, closing, the one under the head) as a batch, which
  // the printer then forgets.
  Batch Gather(bool closing);
  void CountPast(const PrintedPage& page);

  // The emulation's half.
  EscpPrinter printer_;
  std::size_t write_out_at_;  // kept bytes that are written out at the next form feed
  std::size_t pages_at_once_ = 64;
  int published_feeds_ = 0;
  std::size_t published_pages_ = 0;       // the finished pages at the last gathering
  std::uint64_t fed_ = 0;                 // the bytes taken so far
  std::uint64_t batch_begin_ = 0;         // where the next batch's bytes begin
  std::vector<std::uint64_t> page_ends_;  // where each finished page's bytes end
  bool printed_ = false;                  // this session fed out a page or put ink on one
  bool closed_ = false;
  bool count_past_ = true;
  std::array<long, 4> past_right_{};
  std::array<long, 4> past_foot_{};
  long pages_ = 0;                    // the pages fed out to be written, the retried ones once
  EscpPrinter::UpperHalf preloaded_;  // what the bytes printed before this session printed

  // The writing's half.
  std::string error_;
  // After a failed write: the pages it could not write, which get one more try, and when
  // that try may come.
  std::vector<PrintedPage> retry_;
  Clock clock_;
  bool may_retry_ = true;
  double retry_at_ = 0;
  double back_off_ = kFirstBackOff;
  long lost_ = 0;  // the pages fed out that were not written
  std::string lost_reason_;
};

}  // namespace lablox
