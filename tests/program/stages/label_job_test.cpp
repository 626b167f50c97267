// The printer set-up that starts a label job and leads into the addressee form.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program/stages.h"
#include "program/stages/start_label_job.h"
#include "support/headless_pc.h"

namespace lablox::test {
namespace {

std::string Bytes(const HeadlessPc& pc) {
  return {pc.printer.bytes().begin(), pc.printer.bytes().end()};
}

TEST(StartLabelJob, SetsThePrinterUpForEachLabelSize) {
  struct Choice {
    std::vector<Key> keys;
    char form_length;
  };
  const Choice choices[] = {{{kEnter}, 16}, {{kDown, kEnter}, 12}, {{kDown, kDown, kEnter}, 16}};
  for (const Choice& c : choices) {
    HeadlessPc pc;
    pc.Keys(c.keys);
    EXPECT_EQ(pc.Run(), std::nullopt);
    // After the start-up's ESC O: initialise, 1/8 inch lines, the page length, 1/18 inch
    // lines and two line ends.
    EXPECT_EQ(Bytes(pc), std::string("\x1BO\x1B@\x1B"
                                     "0\x1B"
                                     "C") +
                             c.form_length +
                             "\x1B"
                             "3\x0C\r\n\r\n");
    // And the form is there, waiting in the Name field.
    EXPECT_EQ(pc.Text(5, 21, 37), "Please complete Addressee information");
    EXPECT_EQ(pc.program.s.CurrentField, 1);
  }
}

TEST(StartLabelJob, ShowsTheMessageBlinkingLightRedWhileThePrinterIsSetUp) {
  HeadlessPc pc;
  pc.Keys({kEnter});
  // For each frame: the printer bytes so far and the row showing the message (0: none).
  std::vector<std::pair<std::size_t, int>> frames;
  std::uint8_t attr = 0;
  pc.backend.OnFrame([&](const Screen& s) {
    int row = 0;
    for (int r = 3; r <= 19; ++r) {
      std::string text;
      for (int c = 33; c < 48; ++c) text += static_cast<char>(s.At(r, c).ch);
      if (text == "Turn printer ON") row = r;
    }
    if (row == 14) attr = s.At(14, 33).attr;
    frames.emplace_back(pc.printer.bytes().size(), row);
  });
  pc.Run();
  auto first_with = [&](std::size_t bytes) {
    for (const auto& f : frames) {
      if (f.first == bytes) return f.second;
    }
    return -1;
  };
  EXPECT_EQ(first_with(2), 0);  // the menu, before the message
  // Shown before the first set-up byte; the first frame after the last one is the form's
  // wipe taking it one row down.
  EXPECT_NE(std::find(frames.begin(), frames.end(), std::pair<std::size_t, int>{2, 14}),
            frames.end());
  EXPECT_EQ(first_with(16), 15);
  EXPECT_EQ(attr, Attribute(28, 0));
  EXPECT_EQ(pc.Text(14, 33, 15), std::string(15, ' '));
}

TEST(StartLabelJob, APrinterThatFailsDoesNotStopTheJob) {
  for (PrinterStatus failure : {PrinterStatus::kNotReady, PrinterStatus::kOutOfPaper,
                                PrinterStatus::kIoError, PrinterStatus::kTimedOut}) {
    for (std::size_t after : {0u, 2u, 5u, 9u}) {
      HeadlessPc pc;
      pc.printer.FailWith(failure, after);
      pc.Keys({kEnter});
      EXPECT_EQ(pc.Run(), std::nullopt);
      EXPECT_EQ(pc.printer.bytes().size(), after);
      EXPECT_EQ(pc.Text(5, 21, 37), "Please complete Addressee information");
    }
  }
}

TEST(SetUpPrinter, SendsInitialiseSpacingAndPageLength) {
  for (int length : {12, 16, 27}) {
    HeadlessPc pc;
    pc.program.s.FormLength = static_cast<std::uint8_t>(length);
    SetUpPrinter(pc.program);
    EXPECT_EQ(Bytes(pc), std::string("\x1B@\x1B"
                                     "0\x1B"
                                     "C") +
                             static_cast<char>(length));
  }
}

TEST(StartLabelJob, LeadsToTheAddresseeForm) {
  HeadlessPc pc;
  pc.program.s.FormLength = 16;
  EXPECT_EQ(StartLabelJob(pc.program).run, &AddresseeForm);
}

}  // namespace
}  // namespace lablox::test
