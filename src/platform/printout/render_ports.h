#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "platform/printout/appended_file.h"
#include "platform/printout/escp_printer.h"
#include "platform/printout/label_pdf_writer.h"
#include "platform/printout/label_renderer.h"
#include "platform/printout/sheet_filler.h"

namespace lablox {

// A printer that is not there: the bytes go to an emulated Epson and what it prints is
// written out as pages are fed out (at every form feed, the end of a label) and when the
// port closes. A page the printer refused to keep (overfull, or past what it keeps) is
// left out without a word.
class RenderPrinterPort : public PrinterPort {
 public:
  explicit RenderPrinterPort(PrinterLimits limits)
      : printer_(limits), write_out_at_(limits.kept_bytes / 2) {}
  ~RenderPrinterPort() override;
  PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) override;
  // The last output failure, or empty.
  const std::string& error() const { return error_; }
  std::string RefusalReason(PrinterStatus status) const override {
    return error_.empty() ? PrinterPort::RefusalReason(status) : error_;
  }
  void Finish() override { Close(); }

  // Bytes printed before this session (a capture file's earlier labels): they are in the
  // output from the next time it is written, which they do not bring forward.
  void Preload(std::span<const std::uint8_t> bytes);

 protected:
  // Writes what has been printed so far; throws std::runtime_error on failure.
  virtual void Publish(EscpPrinter& printer, bool closing) = 0;
  // Call from the destructor of the class that implements Publish.
  void Close();
  // Pages it holds back (a sheet not yet full), which the close writes out.
  virtual bool HoldsPages() const { return false; }

 private:
  static constexpr std::size_t kPagesAtOnce = 64;
  bool Rewrite(bool closing);
  EscpPrinter printer_;
  std::size_t write_out_at_;  // kept bytes that are written out at the next form feed
  int published_feeds_ = 0;
  std::size_t published_pages_ = 0;  // the finished pages at the last try
  bool dirty_ = false;
  bool closed_ = false;
  std::string error_;
};

// pdf:FILE: every label so far in one PDF. The file is made at the first form feed and
// grows by each label as it is fed out (see LabelPdfWriter), which the printer then
// forgets; should the file be removed or replaced meanwhile, it starts afresh.
class PdfPrinterPort : public RenderPrinterPort {
 public:
  explicit PdfPrinterPort(std::string path, PrinterLimits limits = {}, PageLook look = {})
      : RenderPrinterPort(limits), file_(std::move(path)), look_(look), writer_(look) {}
  ~PdfPrinterPort() override { Close(); }
  std::string Where() const override;

 private:
  void Publish(EscpPrinter& printer, bool closing) override;
  AppendedFile file_;
  PageLook look_;
  LabelPdfWriter writer_;
};

// png:DIR: one PNG a label, label-001.png and on; a label is written once it is fed out,
// and then forgotten. On sheets (see PageLook::sheet), one PNG a sheet, sheet-001.png and
// on, written when the sheet is full, and the last one when the port closes.
class PngPrinterPort : public RenderPrinterPort {
 public:
  PngPrinterPort(std::string directory, double dpi, PrinterLimits limits = {}, PageLook look = {});
  ~PngPrinterPort() override { Close(); }
  std::string Where() const override;

 private:
  void Publish(EscpPrinter& printer, bool closing) override;
  std::string dir_;
  double dpi_;
  PageLook look_;
  bool HoldsPages() const override { return !sheet_pages_.empty() || !full_sheets_.empty(); }
  void EndSheet();
  void WriteSheets();
  std::size_t written_ = 0;  // the files written
  std::size_t next_ = 0;     // the first finished page not yet written
  // On sheets: how they are filled, the labels of the sheet not yet written and the place
  // of its first one.
  std::optional<SheetFiller> filler_;
  std::vector<PrintedPage> sheet_pages_;
  int sheet_first_ = 0;
  std::deque<std::pair<std::vector<PrintedPage>, int>> full_sheets_;  // still to be written
};

// How the summary names a capture file's preview: ", preview labels.pdf", or that it could
// not be written.
std::string PreviewNote(const RenderPrinterPort& preview);

// The file name of the page written for label n (from 1) in a png: folder, or on sheets
// for sheet n.
std::string PngPageName(std::size_t n);
std::string PngSheetName(std::size_t n);

}  // namespace lablox
