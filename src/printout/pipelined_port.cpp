#include "printout/pipelined_port.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/signal_free_thread.h"

namespace lablox {

namespace {

// The bytes waiting to be emulated before the giver waits, and the batches waiting to be
// written before the emulation waits: a few labels' worth each, so memory stays small.
constexpr std::size_t kMostBytesWaiting = std::size_t{1} << 20;
constexpr std::size_t kMostBatchesWaiting = 4;
// Written pages kept for their room until the emulation takes them.
constexpr std::size_t kMostPagesKept = 2 * PipelinedRenderPort::kPagesAtOnce;

std::unique_ptr<RenderPrinterPort> WritingOutEvery(std::unique_ptr<RenderPrinterPort> port,
                                                   std::size_t pages) {
  port->WriteOutEvery(pages);
  return port;
}

}  // namespace

PipelinedRenderPort::PipelinedRenderPort(std::unique_ptr<RenderPrinterPort> port)
    : port_(WritingOutEvery(std::move(port), kPagesAtOnce)),
      emulating_(SignalFreeThread([this] { EmulateLoop(); })),
      writing_(SignalFreeThread([this] { WriteLoop(); })) {}

PipelinedRenderPort::~PipelinedRenderPort() {
  Finish();
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  given_.notify_all();
  handed_.notify_all();
  emulating_.join();
  writing_.join();
}

void PipelinedRenderPort::Give(Given given) {
  std::unique_lock lock(mutex_);
  room_.wait(lock, [&] { return bytes_waiting_ < kMostBytesWaiting; });
  bytes_waiting_ += given.bytes.size();
  ++undone_;
  to_emulate_.push_back(std::move(given));
  lock.unlock();
  given_.notify_one();
}

void PipelinedRenderPort::Hand(Writing writing) {
  std::unique_lock lock(mutex_);
  room_.wait(lock, [&] { return to_write_.size() < kMostBatchesWaiting; });
  ++undone_;
  to_write_.push_back(std::move(writing));
  lock.unlock();
  handed_.notify_one();
}

void PipelinedRenderPort::CatchUp() const {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return undone_ == 0; });
}

PrinterStatus PipelinedRenderPort::Take(std::span<const std::uint8_t> bytes,
                                        std::size_t& accepted) {
  accepted = bytes.size();
  if (bytes.empty()) return PrinterStatus::kOk;
  Given given;
  given.bytes.assign(bytes.begin(), bytes.end());
  Give(std::move(given));
  return PrinterStatus::kOk;
}

void PipelinedRenderPort::Rearm() {
  Given given;
  given.kind = Given::Kind::kRearm;
  Give(std::move(given));
}

void PipelinedRenderPort::LabelSizeIs(int label_size) {
  Given given;
  given.kind = Given::Kind::kLabelSize;
  given.label_size = label_size;
  Give(std::move(given));
}

void PipelinedRenderPort::LabelTextIs(ToldLabelText text) {
  Given given;
  given.kind = Given::Kind::kText;
  given.text = std::move(text);
  Give(std::move(given));
}

long PipelinedRenderPort::EndRun(std::string_view) {
  Given given;
  given.kind = Given::Kind::kEndRun;
  Give(std::move(given));
  CatchUp();
  return 0;
}

void PipelinedRenderPort::Finish() {
  if (finished_) return;
  finished_ = true;
  Given given;
  given.kind = Given::Kind::kClose;
  Give(std::move(given));
  CatchUp();
}

std::string PipelinedRenderPort::RefusalReason(PrinterStatus status) const {
  std::lock_guard lock(mutex_);
  return reason_.empty() ? PrinterPort::RefusalReason(status) : reason_;
}

std::string PipelinedRenderPort::Where() const {
  CatchUp();
  return port_->Where();
}

StreamNews PipelinedRenderPort::Stream() {
  std::lock_guard lock(mutex_);
  StreamNews news = std::move(news_);
  news_.lost.clear();
  news_.settled = news.settled;
  return news;
}

PrinterPort::MissingPages PipelinedRenderPort::PagesMissing() const {
  CatchUp();
  return port_->PagesMissing();
}

void PipelinedRenderPort::EmulateLoop() {
  std::vector<PrintedPage> spare;
  for (;;) {
    Given given;
    {
      std::unique_lock lock(mutex_);
      given_.wait(lock, [&] { return ending_ || !to_emulate_.empty(); });
      if (to_emulate_.empty()) return;  // ending, with nothing left
      given = std::move(to_emulate_.front());
      to_emulate_.pop_front();
      bytes_waiting_ -= given.bytes.size();
      spare.swap(written_);
    }
    room_.notify_all();
    port_->Recycle(spare);
    const auto hand_batch = [&](RenderPrinterPort::Batch batch) {
      Writing writing;
      writing.batch = std::move(batch);
      Hand(std::move(writing));
    };
    switch (given.kind) {
      case Given::Kind::kBytes:
        port_->Emulate(given.bytes, hand_batch);
        break;
      case Given::Kind::kLabelSize:
        port_->LabelSizeIs(given.label_size);
        break;
      case Given::Kind::kText:
        port_->LabelTextIs(std::move(given.text));
        break;
      case Given::Kind::kRearm:
      case Given::Kind::kEndRun: {
        // The writing's state: in its place after the batches before.
        Writing writing;
        writing.kind =
            given.kind == Given::Kind::kRearm ? Writing::Kind::kRearm : Writing::Kind::kEndRun;
        Hand(std::move(writing));
        break;
      }
      case Given::Kind::kClose:
        if (std::optional<RenderPrinterPort::Batch> last = port_->Closing()) {
          hand_batch(std::move(*last));
        }
        break;
    }
    {
      std::lock_guard lock(mutex_);
      if (--undone_ == 0) done_.notify_all();
    }
  }
}

void PipelinedRenderPort::WriteLoop() {
  for (;;) {
    Writing writing;
    {
      std::unique_lock lock(mutex_);
      handed_.wait(lock, [&] { return ending_ || !to_write_.empty(); });
      if (to_write_.empty()) return;
      writing = std::move(to_write_.front());
      to_write_.pop_front();
    }
    room_.notify_all();
    StreamNews::Lost lost;
    if (writing.kind == Writing::Kind::kRearm) {
      port_->Rearm();
    } else if (writing.kind == Writing::Kind::kEndRun) {
      port_->EndRun({});
    } else {
      RenderPrinterPort::Batch& batch = writing.batch;
      const RenderPrinterPort::Outcome outcome = port_->WriteOut(batch);
      if (!outcome.ok) {
        lost.from = RenderPrinterPort::LostFrom(batch, outcome);
        lost.to = batch.end;
        lost.reason = port_->RefusalReason(PrinterStatus::kIoError);
      }
    }
    {
      std::lock_guard lock(mutex_);
      if (writing.kind == Writing::Kind::kBatch) {
        std::vector<PrintedPage>& pages = writing.batch.pages;
        if (written_.size() < kMostPagesKept) {
          written_.insert(written_.end(), std::make_move_iterator(pages.begin()),
                          std::make_move_iterator(pages.end()));
        }
        news_.settled = std::max(news_.settled, writing.batch.end);
        if (lost.to > lost.from) {
          reason_ = lost.reason;
          news_.lost.push_back(std::move(lost));
        }
      }
      if (--undone_ == 0) done_.notify_all();
    }
  }
}

}  // namespace lablox
