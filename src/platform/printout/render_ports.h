#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "platform/printout/appended_file.h"
#include "platform/printout/background_port.h"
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
  explicit RenderPrinterPort(PrinterLimits limits) : printer_(limits) {}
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
  bool Rewrite(bool closing);
  EscpPrinter printer_;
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

// The usual capture file with its preview: the bytes go to the file as before, and a PDF
// beside it shows every label sent so far. The preview is made on a thread of its own, a
// label at a time as each is fed out, so that the print run does not wait for it: it
// follows the printing within milliseconds, and has caught up when the port closes. A
// preview that cannot be written never stops the printing; it is reported when the port
// closes.
class PreviewPrinterPort : public PrinterPort {
 public:
  PreviewPrinterPort(std::unique_ptr<PrinterPort> raw, std::string pdf_path, PageLook look = {});
  ~PreviewPrinterPort() override;
  PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) override;
  void Rearm() override { raw_->Rearm(); }
  std::string RefusalReason(PrinterStatus status) const override {
    return raw_->RefusalReason(status);
  }
  std::string Where() const override { return raw_->Where() + PreviewNote(preview_); }
  void Finish() override;

  // The preview starts from what the file already holds, so the two agree.
  void ShowFileSoFar(const std::string& path);
  // Returns once the preview shows every byte sent so far.
  void CatchUp() { thread_.CatchUp(); }

 private:
  std::unique_ptr<PrinterPort> raw_;
  PdfPrinterPort preview_;
  BackgroundPort thread_;  // ends before the preview closes
};

// The file name of the page written for label n (from 1) in a png: folder, or on sheets
// for sheet n.
std::string PngPageName(std::size_t n);
std::string PngSheetName(std::size_t n);

}  // namespace lablox
