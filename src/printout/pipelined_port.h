#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/printer.h"
#include "platform/stream_steps.h"
#include "printout/render_printer_port.h"

namespace lablox {

// A list run's emulated printer, its work on two threads of its own so that reading the
// list, emulating the printer and writing the pages all go at once: the bytes are taken at
// once and emulated on one thread, and the pages it feeds out are written on the other,
// each a few batches behind at most (memory stays as it is however long the list). The
// port then takes a byte stream as a network printer does (see PrinterPort::Streams): its
// news say how far the output has the bytes, and which never reached it (a full disk),
// whose steps count as refused after all. The end of a run and of the session wait for
// every byte to be written.
class PipelinedRenderPort : public PrinterPort {
 public:
  // The port writes its pages out this many at a time: each time the output is made whole
  // costs the same however many pages come with it.
  static constexpr std::size_t kPagesAtOnce = 256;
  explicit PipelinedRenderPort(std::unique_ptr<RenderPrinterPort> port);
  ~PipelinedRenderPort() override;
  PipelinedRenderPort(const PipelinedRenderPort&) = delete;
  PipelinedRenderPort& operator=(const PipelinedRenderPort&) = delete;

  PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) override;
  void Rearm() override;
  std::string RefusalReason(PrinterStatus status) const override;
  // Once every byte taken is written.
  std::string Where() const override;
  long EndRun(std::string_view addressee) override;
  void Finish() override;
  void LabelSizeIs(int label_size) override;
  void LabelTextIs(ToldLabelText text) override;
  bool Streams() const override { return true; }
  StreamNews Stream() override;
  MissingPages PagesMissing() const override;

 private:
  // What the emulating thread takes, in order.
  struct Given {
    enum class Kind : std::uint8_t { kBytes, kLabelSize, kText, kRearm, kEndRun, kClose };
    Kind kind = Kind::kBytes;
    std::vector<std::uint8_t> bytes;
    int label_size = 0;
    ToldLabelText text{};
  };
  // What the writing thread takes, in order.
  struct Writing {
    enum class Kind : std::uint8_t { kBatch, kRearm, kEndRun };
    Kind kind = Kind::kBatch;
    RenderPrinterPort::Batch batch;
  };
  void Give(Given given);
  // Returns once everything given so far is done.
  void CatchUp() const;
  void EmulateLoop();
  void WriteLoop();
  void Hand(Writing writing);

  std::unique_ptr<RenderPrinterPort> port_;
  mutable std::mutex mutex_;
  std::condition_variable given_;         // the emulating thread: something to do, or the end
  std::condition_variable handed_;        // the writing thread: the same
  std::condition_variable room_;          // a queue has room again
  mutable std::condition_variable done_;  // everything given is done
  std::deque<Given> to_emulate_;
  std::size_t bytes_waiting_ = 0;
  std::deque<Writing> to_write_;
  std::vector<PrintedPage> written_;  // pages written, whose room the emulation reuses
  long undone_ = 0;                   // what was given or handed on and is not done yet
  bool ending_ = false;
  bool finished_ = false;
  StreamNews news_;        // since the news were last asked for
  std::string reason_;     // why the last bytes lost were
  std::thread emulating_;  // started last, ended first; they take no signals
  std::thread writing_;
};

}  // namespace lablox
