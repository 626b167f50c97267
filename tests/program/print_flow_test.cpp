// The print stage inside the whole program: menu, form, prompts, labels and the ways out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_pc.h"
#include "support/key_script.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

// Label size 2 chosen, an address typed into its eight fields.
const Script kToTheQuantity = Script{kDown, kEnter} + T("Ada\r\r\r\r") + T("Town\rIL62701\r");

struct PrintFlowTest : ::testing::Test {
  TempFolder folder{"flow"};
  HeadlessPc pc{PcSetup{.monochrome = false, .command_tail = "", .folder = folder.path()}};
  void SetUp() override { folder.Write("RETADDRS.TXT", "From here\r\n"); }
  std::optional<int> Run(const Script& keys) {
    pc.Keys(keys);
    return pc.Run();
  }
  // Labels end with a form feed after their last line.
  std::size_t FormFeeds() const {
    const std::string sent(pc.printer.bytes().begin(), pc.printer.bytes().end());
    std::size_t n = 0;
    for (auto at = sent.find("\n\x0C\r\n"); at != std::string::npos;
         at = sent.find("\n\x0C\r\n", at + 1)) {
      ++n;
    }
    return n;
  }
};

TEST_F(PrintFlowTest, TheFormLeadsToTheQuantityScreen) {
  EXPECT_EQ(Run(kToTheQuantity), std::nullopt);
  EXPECT_EQ(pc.Text(8, 17, 48), "Printing 4 X 1.5 Mailing label w/ return address");
  EXPECT_EQ(pc.Text(10, 17, 44), "How many labels do you want to print? (1-99)");
  EXPECT_EQ(pc.program.s.ReturnAddress[1], "From here");
  EXPECT_EQ(pc.program.s.HelpContext, HelpTopic::kPrinting);
}

TEST_F(PrintFlowTest, LabelsThenNoAndNoEndTheProgram) {
  pc.Keys(kToTheQuantity + T("2\r x") + T("nn"));
  // A key at a later time closes the credits' "PRESS any key" wait, which polls.
  pc.KeyAt(Key::Char('x'), 120);
  EXPECT_EQ(pc.Run(), 0);
  EXPECT_EQ(FormFeeds(), 2u);
  EXPECT_EQ(pc.program.s.LabelsPrinted, 2);
}

TEST_F(PrintFlowTest, NoThenYesGivesAnEmptyForm) {
  EXPECT_EQ(Run(kToTheQuantity + T("1\r ny")), std::nullopt);
  EXPECT_EQ(pc.Text(5, 21, 37), "Please complete Addressee information");
  EXPECT_EQ(pc.Text(8, 31, 3), "   ");
  EXPECT_EQ(pc.program.s.AddressLines[1], "");
  EXPECT_EQ(pc.program.s.HelpContext, HelpTopic::kContinuePrompts);
}

// The wipe of ReturnToMenu would move the quantity screen's title up a row at a time.
bool TitleMovedUp(const Screen& s) {
  for (int row = 3; row < 8; ++row) {
    if (s.At(row, 17).ch == 'P' && s.At(row, 18).ch == 'r' && s.At(row, 19).ch == 'i') return true;
  }
  return false;
}

TEST_F(PrintFlowTest, EscInTheAlignmentPromptShowsTheMenuWithoutAWipe) {
  bool moved = false;
  pc.backend.OnFrame([&](const Screen& s) { moved = moved || TitleMovedUp(s); });
  EXPECT_EQ(Run(kToTheQuantity + T("4\r\x1B")), std::nullopt);
  EXPECT_EQ(pc.Text(9, 25, 31), "\xBA   4.0 x 2.0   single label  \xBA");
  EXPECT_FALSE(moved);
  EXPECT_EQ(FormFeeds(), 0u);
  EXPECT_EQ(pc.program.s.HelpContext, HelpTopic::kAddressEntry);
}

TEST_F(PrintFlowTest, EscInTheContinuePromptShowsTheMenu) {
  bool moved = false;
  pc.backend.OnFrame([&](const Screen& s) { moved = moved || TitleMovedUp(s); });
  EXPECT_EQ(Run(kToTheQuantity + T("1\r n\x1B")), std::nullopt);
  EXPECT_EQ(pc.Text(9, 25, 31), "\xBA   4.0 x 2.0   single label  \xBA");
  EXPECT_FALSE(moved);
  EXPECT_EQ(FormFeeds(), 1u);
}

TEST_F(PrintFlowTest, AMissingFileEndsTheProgramWithStatusOne) {
  std::filesystem::remove(folder / "RETADDRS.TXT");
  EXPECT_EQ(Run(kToTheQuantity), 1);
  EXPECT_EQ(pc.Text(12, 25, 50), " File RETADDRS.TXT is missing or has been changed ");
  // Nothing else was drawn: the form is still there around the message.
  EXPECT_EQ(pc.Text(5, 21, 37), "Please complete Addressee information");
}

}  // namespace
}  // namespace lablox::test
