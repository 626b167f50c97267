#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "program/keys/emphasis_keys.h"
#include "program/keys/function_keys.h"
#include "program/printing/label_layout.h"
#include "program/printing/print_run.h"
#include "program/stages.h"
#include "support/esc_bytes.h"
#include "support/printing_pc.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

const std::string kCrLf = "\r\n";

// The output steps of one label in the order of the label layouts, written out here on
// their own so that the program's stream is checked against them.
std::vector<std::string> LabelSteps(const State& s, int indent) {
  std::vector<std::string> steps = {Esc(s.DoubleStrikeOn ? "G" : "H"), Esc(s.BoldOn ? "E" : "F"),
                                    Esc("3\x0C"), Esc("S0"), "\x0F"};
  for (int i = 1; i <= 7; ++i) steps.push_back(s.ReturnAddress[i] + kCrLf);
  std::string rule;
  for (int i = 0; i < 65; ++i) rule += s.RuleChar;
  steps.push_back((s.LabelSize == 3 ? " " : rule) + kCrLf);
  const int blank_lines = s.LabelSize == 1 ? 5 : s.LabelSize == 2 ? 1 : 6;
  for (int i = 0; i < blank_lines; ++i) steps.push_back(kCrLf);
  steps.push_back(Esc("0"));
  steps.push_back(Esc("T"));
  for (int i : {1, 2, 3, 4, 10}) {
    steps.push_back(Esc("0"));
    steps.push_back("\x0E");
    steps.push_back(std::string(static_cast<std::size_t>(indent), ' ') + s.AddressLines[i] + kCrLf);
  }
  if (s.LabelSize == 1) {
    steps.push_back(kCrLf);
    steps.push_back(s.AddressLines[9] + kCrLf);
  }
  steps.push_back("\x0C" + kCrLf);
  return steps;
}

std::string Joined(const std::vector<std::string>& steps) {
  return std::accumulate(steps.begin(), steps.end(), std::string());
}

void FillAddress(State& s, int label_size) {
  s.LabelSize = label_size;
  s.AddressLines = {"",
                    "Ada Lovelace",
                    "Analytical Engines Ltd",
                    "Research",
                    "12 St James's Square",
                    "London",
                    "UK",
                    "SW1Y",
                    "4JH",
                    "Personal",
                    "London UK SW1Y-4JH"};
  s.LongestLine = 22;  // "Analytical Engines Ltd"
  for (int i = 1; i <= 7; ++i) s.ReturnAddress[i] = "Return line " + std::to_string(i);
}

TEST(LabelLayout, TheFourByTwoLabelByteForByte) {
  PrintingPc pc;
  FillAddress(pc.s, 1);
  SendLabel(pc.program);
  EndLabel(pc.program);
  const std::string ret = "Return line ";
  std::string rule;
  for (int i = 0; i < 65; ++i) rule += "\xC4";
  const std::string indent(6, ' ');  // (33 - 22) / 2 = 5.5, to the even 6
  const std::string expected = Esc("G") + Esc("F") + Esc("3\x0C") + Esc("S0") + "\x0F" +  //
                               ret + "1\r\n" + ret + "2\r\n" + ret + "3\r\n" + ret + "4\r\n" + ret +
                               "5\r\n" +                                                    //
                               ret + "6\r\n" + ret + "7\r\n" + rule + "\r\n" +              //
                               "\r\n\r\n\r\n\r\n\r\n" + Esc("0") + Esc("T") +               //
                               Esc("0") + "\x0E" + indent + "Ada Lovelace\r\n" +            //
                               Esc("0") + "\x0E" + indent + "Analytical Engines Ltd\r\n" +  //
                               Esc("0") + "\x0E" + indent + "Research\r\n" +                //
                               Esc("0") + "\x0E" + indent + "12 St James's Square\r\n" +    //
                               Esc("0") + "\x0E" + indent + "London UK SW1Y-4JH\r\n" +      //
                               "\r\nPersonal\r\n\x0C\r\n";
  EXPECT_EQ(pc.printer.taken(), expected);
  EXPECT_EQ(pc.s.PrinterColumn, 0);
}

TEST(LabelLayout, EachSizeInTheOrderOfItsLayout) {
  struct Case {
    int size;
    bool bold, double_strike;
    int indent;
    int return_block_lines;  // 1/18 inch lines before the addressee block
  };
  for (const Case& c :
       {Case{1, false, true, 6, 13}, Case{2, false, true, 6, 9}, Case{3, false, true, 4, 14},
        Case{1, true, false, 6, 13}, Case{2, true, false, 6, 9}, Case{3, true, false, 4, 14}}) {
    PrintingPc pc;
    FillAddress(pc.s, c.size);
    pc.s.BoldOn = c.bold;
    pc.s.DoubleStrikeOn = c.double_strike;
    SendLabel(pc.program);
    EndLabel(pc.program);
    const std::string& sent = pc.printer.taken();
    EXPECT_EQ(sent, Joined(LabelSteps(pc.s, c.indent))) << "size " << c.size;
    // The line ends between superscript on and the 1/8 inch spacing of the addressee.
    const std::size_t from = sent.find(Esc("S0"));
    const std::size_t to = sent.find(Esc("0"));
    ASSERT_LT(from, to);
    int lines = 0;
    for (std::size_t at = sent.find(kCrLf, from); at < to; at = sent.find(kCrLf, at + 2)) ++lines;
    EXPECT_EQ(lines, c.return_block_lines) << "size " << c.size;
    EXPECT_EQ(sent.find("Personal") != std::string::npos, c.size == 1);
  }
}

TEST(LabelLayout, WithTheStartSettingsALabelBeginsWithItsStyleCodes) {
  PrintingPc pc;
  FillAddress(pc.s, 2);
  SendLabel(pc.program);
  const std::uint8_t start[] = {0x1B, 0x47, 0x1B, 0x46, 0x1B, 0x33, 0x0C, 0x1B, 0x53, 0x30, 0x0F};
  EXPECT_EQ(pc.printer.taken().substr(0, 11), std::string(std::begin(start), std::end(start)));
}

TEST(LabelLayout, AnEmptyAddressStillPrintsItsLines) {
  for (int size : {1, 2}) {
    PrintingPc pc;
    pc.s.LabelSize = size;
    pc.s.AddressLines[10] = "  ";  // empty City, State and Zip
    pc.s.LongestLine = 0;
    SendLabel(pc.program);
    const std::string blanks16(16, ' ');
    const std::string line = Esc("0") + "\x0E" + blanks16 + kCrLf;
    const std::string city = Esc("0") + "\x0E" + blanks16 + "  " + kCrLf;
    EXPECT_NE(pc.printer.taken().find(Esc("T") + line + line + line + line + city),
              std::string::npos)
        << size;
    // Seven empty return-address lines right after the style codes.
    EXPECT_EQ(pc.printer.taken().substr(11, 14), "\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
  }
}

TEST(LabelLayout, TheRuleIsCharacter196OrDashesWithTheRSwitch) {
  for (const char* rule_char : {"\xC4", "-"}) {
    PrintingPc pc;
    FillAddress(pc.s, 1);
    pc.s.RuleChar = rule_char;
    SendLabel(pc.program);
    EXPECT_NE(
        pc.printer.taken().find("Return line 7\r\n" + std::string(65, rule_char[0]) + "\r\n\r\n"),
        std::string::npos);
  }
  PrintingPc pc;  // the double label has one blank there
  FillAddress(pc.s, 3);
  SendLabel(pc.program);
  EXPECT_NE(pc.printer.taken().find("Return line 7\r\n \r\n\r\n"), std::string::npos);
}

TEST(LabelLayout, TheIndentIsRoundedHalfToEven) {
  struct Case {
    int size, longest, indent;
  };
  for (const Case& c : {Case{1, 24, 4}, Case{2, 22, 6}, Case{3, 24, 2}, Case{3, 22, 4},
                        Case{1, 0, 16}, Case{3, 0, 14}, Case{1, 29, 2}, Case{3, 29, 0},
                        Case{1, 25, 4}, Case{2, 23, 5}, Case{3, 31, 0}}) {
    State s;
    s.LabelSize = c.size;
    s.LongestLine = c.longest;
    EXPECT_EQ(AddresseeIndent(s), c.indent) << c.size << " " << c.longest;
  }
}

// A run of labels on the headless machine, called directly.
struct PrintRunTest : ::testing::Test {
  PrintingPc pc;
  void SetUp() override { Prepare(pc); }

  static void Prepare(PrintingPc& run) {
    FillAddress(run.s, 2);
    run.s.TextFg = 0;
    run.s.TextBg = 7;
  }
  static std::string Labels(const PrintingPc& run, int n) {
    std::string all;
    for (int i = 0; i < n; ++i) all += Joined(LabelSteps(run.s, 6));
    return all;
  }
  // Presses the key while the nth label (from 1) sends its first byte.
  static void PressDuringLabel(PrintingPc& run, int n, Key key) {
    const std::size_t first_byte = Labels(run, n - 1).size() + 1;
    run.printer.OnByte([&run, first_byte, key](std::size_t count, std::uint8_t) {
      if (count == first_byte) run.PressNow(key);
    });
  }
  static std::string TextAt(const PrintingPc& run, int row, int col, int len) {
    std::string text;
    for (int c = col; c < col + len; ++c) {
      text += static_cast<char>(run.machine.screen().At(row, c).ch);
    }
    return text;
  }
};

TEST_F(PrintRunTest, PrintsTheQuantityEachEndingWithAFormFeed) {
  pc.s.LabelQuantity = 3;
  EXPECT_TRUE(PrintLabels(pc.program));
  EXPECT_EQ(pc.s.LabelsPrinted, 3);
  EXPECT_EQ(pc.printer.taken(), Labels(pc, 3));
  EXPECT_EQ(TextAt(pc, 18, 26, 31), std::string(31, ' '));
}

TEST_F(PrintRunTest, TheRunEndsOnceAfterItsLastLabelOrWhereEscStoppedIt) {
  pc.s.LabelQuantity = 3;
  EXPECT_TRUE(PrintLabels(pc.program));
  using Ends = std::vector<std::pair<std::size_t, std::string>>;
  EXPECT_EQ(pc.printer.run_ends(), (Ends{{Labels(pc, 3).size(), pc.s.AddressLines[1]}}));

  PrintingPc stopped;
  Prepare(stopped);
  stopped.s.LabelQuantity = 10;
  PressDuringLabel(stopped, 2, Key::Char(27));
  EXPECT_FALSE(PrintLabels(stopped.program));
  EXPECT_EQ(stopped.printer.run_ends(),
            (Ends{{Labels(stopped, 2).size(), stopped.s.AddressLines[1]}}));
}

TEST_F(PrintRunTest, EscDuringTheLastLabelStillStopsTheRun) {
  for (bool sound : {true, false}) {
    PrintingPc run;
    Prepare(run);
    run.s.SoundOn = sound;
    run.s.LabelQuantity = 99;
    PressDuringLabel(run, 99, Key::Char(27));
    const double start = run.backend.Now();
    EXPECT_FALSE(PrintLabels(run.program));
    EXPECT_EQ(run.printer.taken(), Labels(run, 99));  // the label being printed is finished
    EXPECT_EQ(run.s.LabelsPrinted, 98);
    EXPECT_EQ(TextAt(run, 18, 26, 31), " Printing Operation Terminated ");
    for (int col = 26; col <= 56; ++col) {
      EXPECT_EQ(run.machine.screen().At(18, col).attr, Attribute(14, 4));
    }
    // The tune only with sound on; then two seconds.
    int notes = 0;
    for (const Tone& t : run.tones.tones()) notes += t.frequency > 0;
    EXPECT_EQ(notes, sound ? 8 : 0);
    EXPECT_GE(run.backend.Now() - start, 2.0);
    EXPECT_LT(run.backend.Now() - start, sound ? 2.6 : 2.01);
  }
}

TEST_F(PrintRunTest, KeysTypedAheadAreTakenOnePerLabel) {
  pc.s.LabelQuantity = 5;
  pc.machine.keyboard().Accept(Key::Char('a'));
  pc.machine.keyboard().Accept(Key::Char(27));
  EXPECT_FALSE(PrintLabels(pc.program));
  EXPECT_EQ(pc.printer.taken(), Labels(pc, 2));
  EXPECT_EQ(pc.s.LabelsPrinted, 1);
}

TEST_F(PrintRunTest, OtherKeysDuringARunAreDropped) {
  pc.s.LabelQuantity = 3;
  // F8 is not armed while labels print: it comes as an extended key and goes.
  for (Key key : {Key::Extended(66), Key::Char('q'), Key::Extended(72)}) {
    pc.machine.keyboard().Accept(key);
  }
  EXPECT_TRUE(PrintLabels(pc.program));
  EXPECT_EQ(pc.printer.taken(), Labels(pc, 3));
  EXPECT_FALSE(pc.machine.keyboard().HasKey());
}

TEST_F(PrintRunTest, ARunAfterAStoppedRunIsNotStoppedByTheEarlierEsc) {
  pc.s.LabelQuantity = 4;
  PressDuringLabel(pc, 2, Key::Char(27));
  EXPECT_FALSE(PrintLabels(pc.program));
  pc.printer.OnByte(nullptr);
  pc.s.LabelsPrinted = 0;
  pc.s.LabelQuantity = 2;
  EXPECT_TRUE(PrintLabels(pc.program));
  EXPECT_EQ(pc.printer.taken(), Labels(pc, 4));
  EXPECT_EQ(pc.s.LabelsPrinted, 2);
}

TEST_F(PrintRunTest, APrinterFailureLosesTheRestOfItsStepOnly) {
  const std::vector<std::string> steps = LabelSteps(pc.s, 6);
  // Refuse a byte in the middle of several kinds of step of the second label: a code, a
  // return-address line, the rule, a lone line end, an addressee line, the form feed.
  for (std::size_t step :
       {std::size_t{0}, std::size_t{3}, std::size_t{7}, std::size_t{12}, std::size_t{13},
        std::size_t{17}, std::size_t{18}, std::size_t{24}, steps.size() - 1}) {
    for (std::size_t offset : {std::size_t{0}, steps[step].size() / 2, steps[step].size() - 1}) {
      PrintingPc run;
      Prepare(run);
      run.s.LabelQuantity = 3;
      const std::size_t before =
          Joined(steps).size() + Joined({steps.begin(), steps.begin() + step}).size();
      run.printer.Refuse(before + offset + 1);
      EXPECT_TRUE(PrintLabels(run.program));
      std::vector<std::string> second = steps;
      second[step] = second[step].substr(0, offset);
      EXPECT_EQ(run.printer.taken(), Joined(steps) + Joined(second) + Joined(steps))
          << "step " << step << " offset " << offset;
      EXPECT_EQ(run.s.LabelsPrinted, 3);
    }
  }
}

TEST_F(PrintRunTest, BoldSwitchedDuringALabelTakesEffectAtOnce) {
  ArmFunctionKey(pc.program, 6, &ToggleBold);
  pc.s.LabelQuantity = 2;
  // F6 while the first return-address line goes out.
  const std::vector<std::string> steps = LabelSteps(pc.s, 6);
  const std::size_t first_line = Joined({steps.begin(), steps.begin() + 5}).size() + 1;
  pc.printer.OnByte([&](std::size_t count, std::uint8_t) {
    if (count == first_line) pc.PressNow(Key::Extended(64));
  });
  EXPECT_TRUE(PrintLabels(pc.program));
  std::vector<std::string> first = steps;
  first.insert(first.begin() + 6, Esc("E"));
  pc.s.BoldOn = true;
  EXPECT_EQ(pc.printer.taken(), Joined(first) + Joined(LabelSteps(pc.s, 6)));
  EXPECT_EQ(TextAt(pc, 23, 63, 9), "Bold  On ");
}

// The print stage as a whole: the file, the prompts, the labels, the way out.
struct PrintStageTest : ::testing::Test {
  TempFolder folder{"stage"};
  PrintingPc pc{folder.path()};
  void SetUp() override {
    folder.Write("RETADDRS.TXT", "Sender\r\nOne Road\r\n");
    FillAddress(pc.s, 2);
    pc.s.PrintJobTitle = "Printing 4 X 1.5 Mailing label w/ return address";
    pc.s.HelpContext = HelpTopic::kPrinting;
    pc.s.TextFg = 0;
    pc.s.TextBg = 6;
  }
  void Type(std::initializer_list<Key> keys) {
    for (Key k : keys) pc.backend.AddKey(k);
  }
  std::string Label() { return Joined(LabelSteps(pc.s, AddresseeIndent(pc.s))); }
};

TEST_F(PrintStageTest, ReadsTheFileAsksAndPrintsThenTheContinuePrompts) {
  Type({Key::Char('3'), Key::Char(13), Key::Char('x')});
  EXPECT_EQ(RunPrintJob(pc.program).run, &AskContinue);
  EXPECT_EQ(pc.s.ReturnAddress[1], "Sender");
  EXPECT_EQ(pc.s.ReturnAddress[3], "Return line 3");  // the file has no third item
  EXPECT_EQ(pc.printer.taken(), "\x1B" + std::string("8") + Label() + Label() + Label());
  EXPECT_EQ(pc.s.LabelsPrinted, 3);
  EXPECT_EQ(pc.s.TextFg, 0);
  EXPECT_EQ(pc.s.TextBg, 7);
}

TEST_F(PrintStageTest, EscInTheQuantityOrBetweenLabelsLeadsToTheForm) {
  Type({Key::Char(27)});
  EXPECT_EQ(RunPrintJob(pc.program).run, &AddresseeForm);
  EXPECT_EQ(pc.printer.taken(), "");

  PrintingPc run(folder.path());
  FillAddress(run.s, 2);
  for (Key k : {Key::Char('9'), Key::Char('9'), Key::Char('x')}) run.backend.AddKey(k);
  run.printer.OnByte([&](std::size_t count, std::uint8_t) {
    if (count == 100) run.PressNow(Key::Char(27));
  });
  EXPECT_EQ(RunPrintJob(run.program).run, &AddresseeForm);
  EXPECT_EQ(run.s.LabelsPrinted, 0);
  EXPECT_EQ(run.s.AddressLines[1], "Ada Lovelace");
}

TEST_F(PrintStageTest, MoreLabelsReadTheChangedFileAgain) {
  Type({Key::Char('1'), Key::Char(13), Key::Char('x'), Key::Char('y')});
  EXPECT_EQ(RunPrintJob(pc.program).run, &AskContinue);
  EXPECT_EQ(AskContinue(pc.program).run, &RunPrintJob);
  folder.Write("RETADDRS.TXT", "New sender\r\n");
  Type({Key::Char(13), Key::Char('x')});  // the field shows 1 again: Enter keeps it
  EXPECT_EQ(RunPrintJob(pc.program).run, &AskContinue);
  EXPECT_EQ(pc.s.ReturnAddress[1], "New sender");
  EXPECT_EQ(pc.s.ReturnAddress[2], "One Road");  // the shorter file leaves it
  EXPECT_EQ(pc.s.HelpContext, HelpTopic::kContinuePrompts);
}

TEST_F(PrintStageTest, ADeletedFileEndsTheProgramAtTheNextPrintStage) {
  std::filesystem::remove(folder / "RETADDRS.TXT");
  try {
    RunPrintJob(pc.program);
    ADD_FAILURE() << "the print stage went on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
  }
  EXPECT_EQ(pc.printer.taken(), "");
}

}  // namespace
}  // namespace lablox::test
