// Many pages given to the dot look's writer at once are drawn and packed on several threads:
// they come out in order, and read and look as the same pages given one at a time.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "printout/escp_printer.h"
#include "printout/label_pdf_writer.h"
#include "printout/label_renderer.h"
#include "support/label_stream_names.h"
#include "support/pdf_pages.h"
#include "support/temp_folder.h"

namespace lablox {
namespace {

namespace fs = std::filesystem;

constexpr int kLabels = 150;

// Labels that change what the pages share and the glyphs they need part way through: a
// return address of their own from label 60 to 89, characters not printed before on
// label 100 (glyphs to be made in the middle of the pages), and an underlined line on
// label 120.
std::vector<PrintedPage> Pages() {
  std::string bytes = LabelJobSetUp(16);
  const std::vector<std::string> own = {"Other Sender", "9 New Road", "", "", "", "", ""};
  for (int n = 1; n <= kLabels; ++n) {
    std::vector<std::string> address = {"Label " + std::to_string(n),
                                        "Street " + std::to_string(n % 7)};
    if (n == 100) address.push_back("\x81\x94\x9C \xAB");  // ü ö £ ½
    std::string label = LabelBytes(1, n >= 60 && n < 90 ? own : kReturnAddress, address,
                                   n % 5 == 0 ? "Note " + std::to_string(n) : "");
    if (n == 120) {
      const std::size_t at = label.find("Label 120");
      label.replace(at, 9, "\x1B-\x01Label 120\x1B-\x00", 15);
    }
    bytes += label;
  }
  EscpPrinter printer;
  printer.Feed(bytes);
  return printer.finished_pages();
}

// Each page of the file as pdftoppm draws it (grey, 40 dpi).
std::vector<std::string> PagePixels(const test::TempFolder& folder, const fs::path& pdf) {
  const std::string stem = pdf.stem().string();
  test::Shell("pdftoppm -r 40 -gray '" + pdf.string() + "' '" + (folder / stem).string() + "'");
  std::vector<std::string> pages;
  for (int page = 1; page <= kLabels; ++page) {
    const std::string number = std::to_string(page);
    pages.push_back(
        folder.Read(stem + "-" + std::string(3 - number.size(), '0') + number + ".pgm"));
  }
  return pages;
}

TEST(DotPdfBatch, ManyPagesAtOnceComeOutInOrderAsGivenOneAtATime) {
  const std::vector<PrintedPage> pages = Pages();
  ASSERT_EQ(pages.size(), static_cast<std::size_t>(kLabels));
  test::TempFolder folder("pdf-batch");
  const fs::path at_once = folder / "at-once.pdf";
  const fs::path one_by_one = folder / "one-by-one.pdf";
  {
    LabelPdfWriter writer;
    ReplaceFile(at_once.string(), writer.Append(pages));
    EXPECT_EQ(writer.page_count(), pages.size());
  }
  // One page an Append, from a thread of its own: the writer works from any one thread.
  std::string grown;
  std::thread([&] {
    LabelPdfWriter writer;
    for (std::size_t k = 0; k < pages.size(); ++k)
      grown += writer.Append(std::span(pages).subspan(k, 1));
  }).join();
  ReplaceFile(one_by_one.string(), grown);
  for (const fs::path& pdf : {at_once, one_by_one}) {
    EXPECT_EQ(test::PdfFaults(pdf), "") << pdf;
    EXPECT_EQ(test::WholePdfPages(pdf), kLabels) << pdf;
  }

  // The text in order, page by page.
  const std::string text = Shell("pdftotext '" + at_once.string() + "' - 2>&1");
  EXPECT_EQ(text, Shell("pdftotext '" + one_by_one.string() + "' - 2>&1"));
  std::size_t from = 0;
  for (int n = 1; n <= kLabels; ++n) {
    const std::size_t label = text.find("Label " + std::to_string(n) + "\n", from);
    ASSERT_NE(label, std::string::npos) << "label " << n << " missing or out of order";
    from = label;
  }
  EXPECT_NE(text.find("üö£ ½"), std::string::npos);
  EXPECT_NE(text.find("Other Sender"), std::string::npos);

  // And the same pixels on every page.
  const std::vector<std::string> once = PagePixels(folder, at_once);
  const std::vector<std::string> each = PagePixels(folder, one_by_one);
  for (std::size_t k = 0; k < once.size(); ++k) {
    ASSERT_FALSE(once[k].empty()) << "page " << k + 1;
    EXPECT_TRUE(once[k] == each[k]) << "page " << k + 1 << " looks different";
  }
}

}  // namespace
}  // namespace lablox
