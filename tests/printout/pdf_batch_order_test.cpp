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

// Two labels from each of many senders: the second of each pair shares the sender's lines
// with the first, drawn by a form.
std::vector<PrintedPage> PairsFrom(const std::vector<int>& senders) {
  std::string bytes = LabelJobSetUp(16);
  int n = 0;
  for (int sender : senders) {
    for (int i = 0; i < 2; ++i) {
      const std::vector<std::string> from = {
          "Sender " + std::to_string(sender), "Road " + std::to_string(sender), "", "", "", "", ""};
      bytes += LabelBytes(1, from, {"Label " + std::to_string(++n)});
    }
  }
  EscpPrinter printer;
  printer.Feed(bytes);
  return printer.finished_pages();
}

std::size_t Forms(const std::string& pdf) {
  std::size_t n = 0;
  for (std::size_t at = 0; (at = pdf.find("/Subtype /Form /BBox [-10000", at)) != std::string::npos;
       ++at) {
    ++n;
  }
  return n;
}

// The writer keeps the forms of up to 64 runs of shared lines, and forgets them all to make
// one more: a sender's form forgotten that way is made again, in a batch as one page at a
// time, though the batch's pages were drawn while it was still kept.
TEST(DotPdfBatch, AFormForgottenInABatchIsMadeAgain) {
  std::vector<int> senders;
  for (int sender = 1; sender <= 65; ++sender) senders.push_back(sender);
  senders.insert(senders.end(), {66, 2, 3});
  const std::vector<PrintedPage> pages = PairsFrom(senders);
  const std::vector<PrintedPage> before(pages.begin(), pages.begin() + 130);
  const std::vector<PrintedPage> batch(pages.begin() + 130, pages.end());
  LabelPdfWriter at_once, one_by_one;
  std::string once = at_once.Append(before), each;
  for (std::size_t k = 0; k < before.size(); ++k) {
    each += one_by_one.Append(std::span(before).subspan(k, 1));
  }
  ASSERT_EQ(Forms(once), Forms(each));
  // As many as the writer keeps, so that the next one it makes forgets them.
  ASSERT_EQ(Forms(once), 64u);
  const std::string once_batch = at_once.Append(batch);
  std::string each_batch;
  for (std::size_t k = 0; k < batch.size(); ++k) {
    each_batch += one_by_one.Append(std::span(batch).subspan(k, 1));
  }
  EXPECT_GE(Forms(each_batch), 3u);  // 66's, then 2's and 3's again
  EXPECT_EQ(Forms(once_batch), Forms(each_batch));
  once += once_batch;
  each += each_batch;
  test::TempFolder folder("pdf-batch");
  ReplaceFile((folder / "once.pdf").string(), once);
  ReplaceFile((folder / "each.pdf").string(), each);
  EXPECT_EQ(test::PdfFaults(folder / "once.pdf"), "");
  EXPECT_EQ(Shell("pdftotext '" + (folder / "once.pdf").string() + "' -"),
            Shell("pdftotext '" + (folder / "each.pdf").string() + "' -"));
}

}  // namespace
}  // namespace lablox
