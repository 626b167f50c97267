// The --printer values for printers that take jobs (CUPS queues, IPP printers), and how
// their jobs are named and sized.
#include <gtest/gtest.h>

#include "app/targets/ipp_printer.h"
#include "app/targets/printer_targets.h"
#include "platform/devices/ipp_exchange.h"

namespace lablox {
namespace {

TEST(JobPrinterTarget, CupsAndIppValuesAreParsedOrRefused) {
  using F = IppTarget::Format;
  struct Case {
    std::string value;
    bool ok;
    bool cups;
    std::string queue_or_uri;
    F format;
  };
  const Case cases[] = {
      {"cups:Labels", true, true, "Labels", F::kAsk},
      {"cups:", true, true, "", F::kAsk},
      {"cups:Dot_Matrix?raw", true, true, "Dot_Matrix", F::kRaw},
      {"cups:Office?pdf", true, true, "Office", F::kPdf},
      {"cups:?raw", true, true, "", F::kRaw},
      {"ipp://printer.local/ipp/print", true, false, "ipp://printer.local/ipp/print", F::kAsk},
      {"ipp://localhost:8631/ipp/print?raw", true, false, "ipp://localhost:8631/ipp/print",
       F::kRaw},
      {"ipps://[::1]:631/ipp/print", true, false, "ipps://[::1]:631/ipp/print", F::kAsk},
      {"cups:two words", false, true, "", F::kAsk},
      {"cups:a/b", false, true, "", F::kAsk},
      {"cups:q#1", false, true, "", F::kAsk},
      {"cups:q?colour", false, true, "", F::kAsk},
      {"ipp://", false, false, "", F::kAsk},
      {"ipp://host", false, false, "", F::kAsk},
      {"ipp:///ipp/print", false, false, "", F::kAsk},
  };
  for (const Case& c : cases) {
    const auto t = ParsePrinterTarget(c.value);
    ASSERT_EQ(t.has_value(), c.ok) << c.value << ": " << t.error();
    if (!t) {
      EXPECT_FALSE(t.error().empty()) << c.value;
      continue;
    }
    EXPECT_EQ(t->kind, PrinterTarget::Kind::kIpp) << c.value;
    EXPECT_EQ(t->ipp.cups, c.cups) << c.value;
    EXPECT_EQ(c.cups ? t->ipp.queue : t->ipp.uri, c.queue_or_uri) << c.value;
    EXPECT_EQ(t->ipp.format, c.format) << c.value;
  }
}

TEST(JobPrinterTarget, TheAddressSplitsIntoHostPortAndPath) {
  const auto plain = IppAddressOf("ipp://printer.local/ipp/print");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->host, "printer.local");
  EXPECT_EQ(plain->port, 631);
  EXPECT_FALSE(plain->encrypted);
  EXPECT_EQ(plain->resource, "/ipp/print");
  const auto secure = IppAddressOf("ipps://10.0.0.7:8443/printers/labels");
  ASSERT_TRUE(secure);
  EXPECT_EQ(secure->port, 8443);
  EXPECT_TRUE(secure->encrypted);
  EXPECT_EQ(secure->resource, "/printers/labels");
  EXPECT_FALSE(IppAddressOf("http://printer/ipp/print"));
}

TEST(JobPrinterTarget, TheJobIsTitledWithTheAddresseeInUtf8) {
  EXPECT_EQ(JobTitle("Ada Lovelace"), "LABLOX: Ada Lovelace");
  EXPECT_EQ(JobTitle("  Ada   "), "LABLOX: Ada");
  EXPECT_EQ(JobTitle("Jos\x82 Mu\xa4oz"), "LABLOX: Jos\xc3\xa9 Mu\xc3\xb1oz");  // code page 437
  EXPECT_EQ(JobTitle("   "), "LABLOX");
  EXPECT_EQ(JobTitle(""), "LABLOX");
}

TEST(JobPrinterTarget, TheMediaIsThePrintersOwnSizeOrACustomOneOrTheDefaultPaper) {
  const std::vector<std::string> fixed = {"na_letter_8.5x11in", "oe_4x2-label_4x2in",
                                          "oe_4x1.5-label_4x1.5in"};
  std::vector<std::string> ranged = fixed;
  ranged.insert(ranged.end(), {"custom_min_1x1in", "custom_max_8.5x14in"});
  struct Case {
    std::vector<std::string> supported;
    double width, height;
    bool cups;
    const char* media;
  };
  const Case cases[] = {
      {fixed, 4, 2, false, "oe_4x2-label_4x2in"},
      {fixed, 4, 1.5, true, "oe_4x1.5-label_4x1.5in"},
      {ranged, 4, 2, true, "oe_4x2-label_4x2in"},
      // Not listed: a custom size where the printer takes a range of them...
      {ranged, 3.5, 2, false, "custom_3.5x2in_3.5x2in"},
      {ranged, 3.5, 2, true, "Custom.3.5x2in"},
      // ... or says nothing of its media,
      {{}, 4, 2, true, "Custom.4x2in"},
      {{}, 4, 2, false, "custom_4x2in_4x2in"},
      // else none: the printer's own paper, which it would otherwise refuse.
      {fixed, 3.5, 2, false, ""},
      {fixed, 3.5, 2, true, ""},
      // A size the other way round is not the label's.
      {{"oe_2x4-label_2x4in", "custom_min_1x1in"}, 4, 2, false, "custom_4x2in_4x2in"},
      {{"oe_2x4-label_2x4in"}, 4, 2, false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MediaForSize(c.supported, c.width, c.height, c.cups), c.media)
        << c.width << "x" << c.height << (c.cups ? " cups" : " ipp") << " of "
        << c.supported.size();
  }
}

}  // namespace
}  // namespace lablox

namespace lablox {
namespace {

// A printer that takes a job a run and refuses the runs it is told to.
class JobPort : public PrinterPort {
 public:
  PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) override {
    accepted = bytes.size();
    ++held_;
    return PrinterStatus::kOk;
  }
  long EndRun(std::string_view addressee) override {
    titles.emplace_back(addressee);
    const long held = held_;
    held_ = 0;
    return refuse_next ? held : 0;
  }
  std::string RefusalReason(PrinterStatus) const override { return "The printer is gone."; }
  long Waiting() override {
    ++waits;
    const long held = held_;
    held_ = 0;
    return refuse_next ? held : 0;
  }
  std::vector<LostJob> LostJobs() override {
    std::vector<LostJob> jobs;
    jobs.swap(lost);
    return jobs;
  }
  bool refuse_next = false;
  std::vector<std::string> titles;
  std::vector<LostJob> lost;  // told at the next end of a run
  int waits = 0;

 private:
  long held_ = 0;
};

// A printer on a job port, and one label of two steps sent to it.
struct JobPrinterRun : ::testing::Test {
  Steps steps;
  JobPort port;
  OutputTally tally;
  Printer printer{steps, port, tally};
  void label() {
    printer.Send("line\r\n");
    printer.Send("\x0C");
    printer.LabelEnded("4.0 x 2.0");
  }
};

TEST_F(JobPrinterRun, ARefusedRunCountsItsStepsAndLabelsLost) {
  label();
  label();
  printer.RunEnded("Ada");
  EXPECT_EQ(tally.refused, 0);
  port.refuse_next = true;
  label();
  label();
  label();
  printer.RunEnded("Bob");
  EXPECT_EQ(tally.steps, 10);
  EXPECT_EQ(tally.refused, 6);
  EXPECT_EQ(tally.incomplete, 3);
  EXPECT_EQ(tally.reason, "The printer is gone.");
  // The next run that goes is whole: its label is not counted incomplete.
  port.refuse_next = false;
  label();
  printer.RunEnded("Cy");
  EXPECT_EQ(tally.incomplete, 3);
  EXPECT_EQ(tally.refused, 6);
  EXPECT_EQ(port.titles, (std::vector<std::string>{"Ada", "Bob", "Cy"}));
}

// A job the printer took and then aborted is learnt when a later run ends: the steps and
// labels of its own run are lost, not those of the run just ended.
TEST_F(JobPrinterRun, AJobAbortedLaterCountsItsOwnRunLost) {
  label();
  label();
  printer.RunEnded("Ada");
  label();
  port.lost.push_back({0, 4, "job 1 (LABLOX: Ada) was aborted: Paper jam"});
  printer.RunEnded("Bob");
  EXPECT_EQ(tally.refused, 4);
  EXPECT_EQ(tally.incomplete, 2);
  EXPECT_EQ(tally.reason, "job 1 (LABLOX: Ada) was aborted: Paper jam");
  label();
  printer.RunEnded("Cy");
  EXPECT_EQ(tally.incomplete, 2);
}

// The program waiting for a key outside a run lets the port send what it holds; inside a
// run (a help page shown mid-run) it does not. What is lost then is refused, no label.
TEST_F(JobPrinterRun, AWaitOutsideARunLetsThePortSendWhatItHolds) {
  printer.Send("\x1b\x33\x02\r\n");
  printer.Waiting();
  EXPECT_EQ(port.waits, 1);
  printer.RunStarted();
  printer.Send("line\r\n");
  printer.Waiting();
  EXPECT_EQ(port.waits, 1);
  printer.LabelEnded("4.0 x 2.0");
  printer.RunEnded("Ada");
  port.refuse_next = true;
  printer.Send("\r\n");
  printer.Send("\r\n");
  printer.Waiting();
  EXPECT_EQ(port.waits, 2);
  EXPECT_EQ(tally.refused, 2);
  EXPECT_EQ(tally.incomplete, 0);
  EXPECT_EQ(tally.reason, "The printer is gone.");
}

TEST(JobPrinterTarget, ALostJobIsToldWithThePrintersMessageAndReasons) {
  struct Case {
    IppJobState job;
    std::string fate;
  };
  const Case cases[] = {
      {{8, "Paper jam", {"aborted-by-system"}}, "aborted: Paper jam (aborted-by-system)"},
      {{7, "", {"job-canceled-by-user", "job-completed-with-errors"}},
       "canceled (job-canceled-by-user)"},
      {{8, "Unsupported format", {"none"}}, "aborted: Unsupported format"},
      {{8, "", {}}, "aborted"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.job.Ended() && c.job.Lost()) << c.fate;
    EXPECT_EQ(JobFate(c.job), c.fate);
  }
  for (int state : {3, 4, 5, 6, 9}) {
    const IppJobState job{state, "", {}};
    EXPECT_EQ(job.Ended(), state == 9) << state;
    EXPECT_FALSE(job.Lost()) << state;
  }
}

}  // namespace
}  // namespace lablox
