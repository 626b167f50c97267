#pragma once

#include <string>
#include <vector>

#include "platform/devices/printer_stall.h"
#include "platform/printer.h"

namespace lablox {

// The printer as a path: a file is appended to; a character device (a parallel or USB
// printer) or a FIFO is written without blocking, giving up after the printer timeout.
// The target is opened when first needed and again after a failure.
//
// A file holds whole steps only: a step the file takes only in part (a full disk) is cut
// off again, so the step counts as not sent at all. A file that has gone from its folder
// (the folder removed, say) is opened again, not written on unseen.
//
// A device that has timed out counts as stalled: until it takes bytes again or the port is
// rearmed, each step is offered once without waiting and dropped if nothing goes, so a
// stuck printer costs one timeout rather than one per step.
//
// A FIFO (or a pipe named by a path) has a step only once its reader has read it: what is
// still in the pipe when the reader goes is lost, and the end of each run and of the session
// waits (within the timeout, from the last byte the reader took) for the pipe to empty.
// What is still in it when the session ends counts as lost.
class PathPrinterPort : public PrinterPort {
 public:
  PathPrinterPort(std::string path, double timeout_seconds);
  ~PathPrinterPort() override;
  PathPrinterPort(const PathPrinterPort&) = delete;
  PathPrinterPort& operator=(const PathPrinterPort&) = delete;

  PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) override;
  void Rearm() override { stall_.Rearm(); }
  std::string RefusalReason(PrinterStatus status) const override;
  std::string Where() const override { return path_; }
  bool Streams() const override { return streams_; }
  StreamNews Stream() override;
  long EndRun(std::string_view addressee) override;
  void Finish() override;

  // The file now goes by another name (it was renamed): it is opened by that name from now.
  void Renamed(std::string path) { path_ = std::move(path); }

 private:
  PrinterStatus Open();
  PrinterStatus Refused(PrinterStatus status, bool reopen, int error);
  PrinterStatus TakeWhole(std::span<const std::uint8_t> bytes, std::size_t& sent);
  std::uint64_t InPipe() const;
  void ReaderGone(std::string reason);
  bool Drain();
  void Close();

  std::string path_;
  PrinterStall stall_;
  int fd_ = -1;
  bool ordinary_file_ = false;
  int error_ = 0;              // the errno of the last refusal, 0 when the printer said why itself
  bool streams_ = false;       // the path named a FIFO at the start
  bool fifo_ = false;          // fd_ is one
  std::uint64_t taken_ = 0;    // the bytes written, in order (see StreamNews)
  std::uint64_t settled_ = 0;  // of which the reader has these or they are in lost_
  std::vector<StreamNews::Lost> lost_;
};

}  // namespace lablox
