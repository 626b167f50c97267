#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/targets/printer_targets.h"
#include "printout/preview_printer_port.h"
#include "printout/render_ports.h"
#include "support/label_stream_names.h"
#include "support/temp_folder.h"

namespace lablox {
namespace {

namespace fs = std::filesystem;

TEST(PrintoutTarget, ParsesPdfPngAndThePreviewOfACaptureFile) {
  struct Case {
    const char* value;
    PrinterTarget::Kind kind;
    const char* path;
    const char* preview;
  } cases[] = {
      {"pdf:out.pdf", PrinterTarget::Kind::kPdf, "out.pdf", ""},
      {"png:pages", PrinterTarget::Kind::kPng, "pages", ""},
      {"labels.prn", PrinterTarget::Kind::kPath, "labels.prn", "labels.pdf"},
      {"/tmp/run/job.prn", PrinterTarget::Kind::kPath, "/tmp/run/job.prn", "/tmp/run/job.pdf"},
      {"/dev/usb/lp0", PrinterTarget::Kind::kPath, "/dev/usb/lp0", ""},
      {"capture.bin", PrinterTarget::Kind::kPath, "capture.bin", ""},
  };
  for (const Case& c : cases) {
    const auto t = ParsePrinterTarget(c.value);
    ASSERT_TRUE(t) << c.value;
    EXPECT_EQ(t->kind, c.kind) << c.value;
    EXPECT_EQ(t->path, c.path) << c.value;
    EXPECT_EQ(t->preview, c.preview) << c.value;
  }
  EXPECT_FALSE(ParsePrinterTarget("pdf:"));
  EXPECT_FALSE(ParsePrinterTarget("png:"));
}

TEST(PrintoutTarget, PdfGrowsAfterEachFormFeedAndAtClose) {
  test::TempFolder folder("pdfport");
  const fs::path pdf = folder / "out.pdf";
  {
    auto port = OpenPrinterTarget(*ParsePrinterTarget("pdf:" + pdf.string()), 1);
    EXPECT_EQ(port->Write(Bytes(LabelJobSetUp(16))), PrinterStatus::kOk);
    EXPECT_FALSE(fs::exists(pdf));  // nothing fed out yet
    const std::string label = LabelBytes(1, kReturnAddress, kAddress);
    // One label, sent in the program's slices: the file follows its form feed.
    const std::size_t feed = label.find('\x0C');
    EXPECT_EQ(port->Write(Bytes(label.substr(0, feed))), PrinterStatus::kOk);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(port->Write(Bytes(label.substr(feed))), PrinterStatus::kOk);
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_EQ(port->Write(Bytes(label)), PrinterStatus::kOk);
    EXPECT_EQ(PdfPages(pdf), 2);
    // Text left under the head, never fed out, shows once the port closes.
    EXPECT_EQ(port->Write(Bytes("\x1B"
                                "3\x0C\x1BS0\x0F"
                                "unfinished")),
              PrinterStatus::kOk);
    EXPECT_EQ(PdfPages(pdf), 2);
  }
  EXPECT_EQ(PdfPages(pdf), 3);
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    EXPECT_EQ(entry.path().filename(), "out.pdf");  // no temporary file left behind
  }
}

TEST(PrintoutTarget, AnUnwritablePdfIsAnIoErrorOfThePrinter) {
  test::TempFolder folder("pdfport");
  PdfPrinterPort port((folder / "missing" / "out.pdf").string());
  EXPECT_EQ(port.Write(Bytes("A")), PrinterStatus::kOk);
  EXPECT_EQ(port.Write(Bytes("\x0C")), PrinterStatus::kIoError);
  EXPECT_NE(port.error().find("missing/out.pdf"), std::string::npos);
  fs::create_directories(folder / "missing");
  port.EndRun({});  // the next run tries again
  EXPECT_EQ(port.Write(Bytes("B\x0C")), PrinterStatus::kOk);
  EXPECT_EQ(PdfPages(folder / "missing" / "out.pdf"), 2);
  EXPECT_TRUE(port.error().empty());
}

TEST(PrintoutTarget, PngFolderGetsOneImageALabel) {
  test::TempFolder folder("pngport");
  const fs::path dir = folder / "pages";
  {
    auto port = OpenPrinterTarget(*ParsePrinterTarget("png:" + dir.string()), 1);
    const std::string label = LabelBytes(2, kReturnAddress, kAddress);
    port->Write(Bytes(LabelJobSetUp(12) + label + label));
    EXPECT_TRUE(fs::exists(dir / "label-001.png"));
    EXPECT_TRUE(fs::exists(dir / "label-002.png"));
    EXPECT_FALSE(fs::exists(dir / "label-003.png"));
  }
  EXPECT_FALSE(fs::exists(dir / "label-003.png"));  // nothing was left under the head
  EXPECT_EQ(PngPageName(12), "label-012.png");
}

int PngFiles(const fs::path& dir) {
  return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(PrintoutTarget, AnOverfullLabelIsLeftOutWithoutAWord) {
  // Under the error policy a label the printer refused is skipped; the others still print.
  // A label holds about 200 characters, the overprinted page 400.
  const PrinterLimits limits{.page_glyphs = 300, .kept_bytes = std::size_t{1} << 20};
  const std::string label = LabelBytes(2, kReturnAddress, kAddress);
  const std::string stream =
      LabelJobSetUp(12) + label + test::DenseLines(5) + "\x0C" + LabelJobSetUp(12) + label;
  test::TempFolder folder("limits");
  {
    PdfPrinterPort pdf((folder / "out.pdf").string(), limits);
    EXPECT_EQ(pdf.Write(Bytes(stream)), PrinterStatus::kOk);
    EXPECT_TRUE(pdf.error().empty()) << pdf.error();
    PngPrinterPort png((folder / "pages").string(), 30, limits);
    EXPECT_EQ(png.Write(Bytes(stream + test::DenseLines(5))), PrinterStatus::kOk);
  }  // the overfull page left under the PNG port's head is not written at the end either
  EXPECT_EQ(PdfPages(folder / "out.pdf"), 2);
  EXPECT_EQ(PngFiles(folder / "pages"), 2);
  EXPECT_TRUE(fs::exists(folder / "pages" / "label-002.png"));
}

TEST(PrintoutTarget, KeptPagesAreBoundedAndTheTargetsForgetWhatTheyWrote) {
  // Room for two labels. The PDF and the PNG folder write each label as it is fed out and
  // then need it no more, so five labels sent one at a time all come; five in one slice
  // are more than the printer keeps, and the PDF writes them out as the printer fills, so
  // they all come too.
  const std::string label = LabelBytes(2, kReturnAddress, kAddress);
  EscpPrinter measure;
  measure.Feed(LabelJobSetUp(12) + label);
  const std::size_t one_label =
      sizeof(PrintedPage) + measure.finished_pages().at(0).glyphs.size() * sizeof(PrintedGlyph);
  const PrinterLimits limits{.kept_bytes = 2 * one_label};
  test::TempFolder folder("limits");
  {
    PdfPrinterPort pdf((folder / "out.pdf").string(), limits);
    PngPrinterPort png((folder / "pages").string(), 30, limits);
    PdfPrinterPort pdf_at_once((folder / "once.pdf").string(), limits);
    EXPECT_EQ(pdf.Write(Bytes(LabelJobSetUp(12))), PrinterStatus::kOk);
    EXPECT_EQ(png.Write(Bytes(LabelJobSetUp(12))), PrinterStatus::kOk);
    std::string five = LabelJobSetUp(12);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(pdf.Write(Bytes(label)), PrinterStatus::kOk);
      EXPECT_EQ(png.Write(Bytes(label)), PrinterStatus::kOk);
      five += label;
    }
    EXPECT_EQ(pdf_at_once.Write(Bytes(five)), PrinterStatus::kOk);
  }
  EXPECT_EQ(PdfPages(folder / "out.pdf"), 5);
  EXPECT_EQ(PngFiles(folder / "pages"), 5);
  EXPECT_EQ(PdfPages(folder / "once.pdf"), 5);
}

TEST(PrintoutTarget, CaptureFileGetsItsRawBytesAndAPreviewBesideIt) {
  test::TempFolder folder("preview");
  const fs::path prn = folder / "labels.prn";
  folder.Write("labels.prn", "\x1BO");  // a capture of an earlier run, kept and appended to
  const std::string label = LabelBytes(3, kReturnAddress, kAddress);
  {
    auto port = OpenPrinterTarget(*ParsePrinterTarget(prn.string()), 1);
    port->Write(Bytes(LabelJobSetUp(16)));
    port->Write(Bytes(label));
    // The preview is made on a thread of its own, a little behind.
    dynamic_cast<PreviewPrinterPort&>(*port).CatchUp();
    EXPECT_EQ(PdfPages(folder / "labels.pdf"), 1);
    port->Write(Bytes(label));
    dynamic_cast<PreviewPrinterPort&>(*port).CatchUp();
    EXPECT_EQ(PdfPages(folder / "labels.pdf"), 2);
    port->Write(Bytes("\x1B@"));
  }
  EXPECT_EQ(folder.Read("labels.prn"), "\x1BO" + LabelJobSetUp(16) + label + label + "\x1B@");
  EXPECT_EQ(PdfPages(folder / "labels.pdf"), 2);
}

TEST(PrintoutTarget, ADeviceGetsNoPreview) {
  // /dev/null stands for a printer device: the bytes go there and nothing is written beside.
  const auto t = ParsePrinterTarget("/dev/null");
  ASSERT_TRUE(t);
  auto port = OpenPrinterTarget(*t, 1);
  EXPECT_EQ(dynamic_cast<PreviewPrinterPort*>(port.get()), nullptr);
}

// lablox-render on captured streams.
struct RenderRun {
  int status;
  std::string output;
};

RenderRun Render(const std::string& args) {
  RenderRun r{-1, ""};
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(
      ::popen((std::string(LABLOX_RENDER_BINARY) + " " + args + " 2>&1").c_str(), "r"),
      [](FILE* f) { return ::pclose(f); });
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe.get())) r.output += buf;
  const int status = ::pclose(pipe.release());
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(LabloxRender, RendersACapturedStreamToPdfAndPng) {
  test::TempFolder folder("render");
  const std::string label = LabelBytes(1, kReturnAddress, kAddress, "Notation");
  folder.Write("in.prn", "\x1BO" + LabelJobSetUp(16) + label + label + "\x1B@");
  const std::string in = (folder / "in.prn").string();
  RenderRun r = Render(in + " " + (folder / "out.pdf").string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(PdfPages(folder / "out.pdf"), 2);
  r = Render("--dpi 100 " + in + " " + (folder / "out.png").string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::exists(folder / "out-001.png"));
  EXPECT_TRUE(fs::exists(folder / "out-002.png"));
  folder.Write("one.prn", LabelJobSetUp(12) + LabelBytes(2, kReturnAddress, kAddress));
  r = Render((folder / "one.prn").string() + " " + (folder / "one.png").string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::exists(folder / "one.png"));
}

TEST(LabloxRender, RefusesAnOverprintedPageInOneLine) {
  // The overprinted reproduction renders from a page of 80 characters; a page of more
  // different characters than the printer keeps is refused, and so is an image too big.
  test::TempFolder folder("render");
  std::string overprinted;
  for (int i = 0; i < 20000; ++i) overprinted += std::string(80, 'W') + "\r";
  folder.Write("over.prn", overprinted);
  folder.Write("full.prn", test::DenseLines(2000));
  folder.Write("long.prn", test::DenseLines(1));
  RenderRun r = Render((folder / "over.prn").string() + " " + (folder / "over.png").string());
  EXPECT_EQ(r.status, 0) << r.output;
  struct Case {
    std::string args;
    std::string message;
  } cases[] = {
      {(folder / "full.prn").string() + " " + (folder / "o.pdf").string(),
       "label 1 of " + (folder / "full.prn").string() +
           " has more than 131072 different characters"},
      {(folder / "full.prn").string() + " " + (folder / "o.png").string(), "has more than 131072"},
      {"--dpi 2400 " + (folder / "long.prn").string() + " " + (folder / "o.png").string(),
       "19200 x 52800 pixel label image is too big"},
  };
  for (const Case& c : cases) {
    r = Render(c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_EQ(r.output.rfind("lablox-render: ", 0), 0u) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
  EXPECT_FALSE(fs::exists(folder / "o.pdf"));
  EXPECT_FALSE(fs::exists(folder / "o.png"));
}

TEST(LabloxRender, ClearErrorsAndNonZeroExit) {
  test::TempFolder folder("render");
  struct Case {
    std::string args;
    const char* message;
  } cases[] = {
      {(folder / "none.prn").string() + " " + (folder / "o.pdf").string(), "cannot read"},
      {folder.path().string() + " " + (folder / "o.pdf").string(), "cannot read"},
      {(folder / "none.prn").string() + " " + (folder / "o.txt").string(), ".pdf or a .png"},
      {"--dpi lots a.prn b.pdf", "--dpi needs a number"},
      {"only-one-argument", "usage:"},
  };
  for (const Case& c : cases) {
    const RenderRun r = Render(c.args);
    EXPECT_NE(r.status, 0) << c.args;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
  }
  EXPECT_FALSE(fs::exists(folder / "o.pdf"));
}

}  // namespace
}  // namespace lablox
