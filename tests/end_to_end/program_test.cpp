// The built program in a pseudo-terminal, read back through a real terminal emulator.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/cell_colour.h"
#include "support/pty_session.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

namespace fs = std::filesystem;

struct EndToEndTest : ::testing::Test {
  TempFolder folder{"e2e"};
  const fs::path& dir = folder.path();
  void SetUp() override {
    fs::copy_file(fs::path(LABLOX_DEMO_DIR) / "RETADDRS.TXT", dir / "RETADDRS.TXT");
  }
  int RunPlain(const std::string& args, std::string& err) {
    const fs::path err_file = dir / "stderr.txt";
    // Settings of the user's own stay out of it.
    const std::string cmd = std::string("cd '") + dir.string() + "' && XDG_CONFIG_HOME='" +
                            dir.string() + "' '" + LABLOX_BINARY + "' " + args +
                            " </dev/null >/dev/null 2>'" + err_file.string() + "'";
    const int status = std::system(cmd.c_str());
    std::ifstream in(err_file);
    err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// The highlight of the menu box (light grey on black) on this item, in its own row.
bool HighlightOn(const PtySession& t, int item) {
  static const char* const kItems[] = {
      "", "   4.0 x 2.0   single label  ", "   4.0 x 1.5   single label  ",
      "   3.5 x 1.0   double label  ", "     Program Information     "};
  const int row = 8 + item;
  // The foreground is read on a letter: a blank shows none.
  return t.Text(row, 26, 29) == kItems[item] && Is(t.Look(row, 31).fg, 0xAAAAAA) &&
         Is(t.Look(row, 30).bg, 0x000000) && Is(t.Look(row, 54).bg, 0x000000);
}

TEST_F(EndToEndTest, MenuThenProgramInformationWipesBackThenEscQuits) {
  PtySession s({.program = LABLOX_BINARY, .args = {}, .folder = dir.string()});
  ASSERT_TRUE(s.WaitForText(23, 31, "Press F10 to Quit")) << s.Row(23);
  ASSERT_TRUE(s.WaitForText(12, 25, "║     Program Information     ║"));
  ASSERT_TRUE(s.WaitFor([](const PtySession& t) { return HighlightOn(t, 1); }));
  EXPECT_EQ(
      s.Text(8, 25, 31), "╔" + [] {
        std::string line;
        for (int i = 0; i < 29; ++i) line += "═";
        return line;
      }() + "╗");
  EXPECT_EQ(s.Text(9, 25, 31), "║   4.0 x 2.0   single label  ║");
  EXPECT_EQ(s.Text(5, 25, 31), "      Use CURSOR & ENTER       ");
  EXPECT_EQ(s.Text(18, 14, 28), "LABLOX - Mailing Label Maker");
  // Colours through the default palette: red on light grey heading, 7 on 0 highlight,
  // the green panel, its black shadow and the brown screen around it.
  EXPECT_TRUE(Is(s.Look(5, 31).fg, 0xAA0000));
  EXPECT_TRUE(Is(s.Look(5, 30).bg, 0xAAAAAA));
  EXPECT_TRUE(Is(s.Look(10, 30).fg, 0x555555));
  EXPECT_TRUE(Is(s.Look(3, 11).bg, 0x00AA00));
  EXPECT_TRUE(Is(s.Look(10, 9).bg, 0x000000));
  EXPECT_TRUE(Is(s.Look(1, 1).bg, 0xAA5500));
  EXPECT_TRUE(Is(s.Look(23, 31).fg, 0xFFFF55));

  // Down three times to item 4, Enter: the panel wipes upwards and the menu comes back.
  s.Send("\x1b[B\x1b[B\x1b[B");
  ASSERT_TRUE(s.WaitFor([](const PtySession& t) { return HighlightOn(t, 4); }));
  s.Send("\r");
  // The two information pages, each closed by a key.
  ASSERT_TRUE(s.WaitForText(5, 16, "LABLOX produces Mailing Labels w/ a return address"));
  ASSERT_TRUE(s.WaitForText(23, 31, "   Press a key   "));
  s.Send(" ");
  ASSERT_TRUE(s.WaitForText(18, 16, "After the Menu, the Escape key restarts the program."));
  s.Send(" ");
  bool page_moved_up = false;
  ASSERT_TRUE(s.WaitFor([&](const PtySession& t) {
    for (int row = 3; row <= 4; ++row) {
      if (t.Text(row, 16, 15) == "LABLOX produces") page_moved_up = true;
    }
    return page_moved_up && HighlightOn(t, 1);
  }));
  EXPECT_TRUE(Is(s.Look(12, 30).bg, 0xAAAAAA));
  EXPECT_EQ(s.Text(18, 14, 6), "LABLOX");
  EXPECT_EQ(s.Text(3, 11, 61), std::string(61, ' '));

  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForText(23, 27, "   Escape was pressed    "));
  // Then the closing credits, which end at a key.
  ASSERT_TRUE(s.WaitForText(23, 27, " PRESS any key to go to DOS ", 30));
  s.Send(" ");
  EXPECT_EQ(s.Wait(), 0);
  // No label was printed: the default capture file is not begun, and nothing is left.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"RETADDRS.TXT"});
  // The terminal is back on its normal screen, with the cursor shown.
  EXPECT_NE(s.Output().find("\x1b[?1049l"), std::string::npos);
  EXPECT_EQ(s.Output().rfind("\x1b[?25h") > s.Output().rfind("\x1b[?25l"), true);
}

TEST_F(EndToEndTest, ASmallWindowShowsANoticeInsteadOfTheScreen) {
  PtySession s(
      {.program = LABLOX_BINARY, .args = {}, .folder = dir.string(), .rows = 20, .cols = 60});
  ASSERT_TRUE(s.WaitFor([](const PtySession& t) {
    for (int row = 1; row <= 20; ++row) {
      if (t.Row(row).find("80 x 25") != std::string::npos) return true;
    }
    return false;
  })) << s.Output();
  // Esc leads to the closing credits; keys typed before their key wait are dropped, so
  // keep typing until the program ends.
  s.Send("\x1b");
  std::optional<int> status;
  for (int i = 0; i < 60 && !status; ++i) {
    status = s.Wait(0.5);
    if (!status) s.Send(" ");
  }
  EXPECT_EQ(status, 0);
}

TEST_F(EndToEndTest, BadOptionsAndNoTerminalAreClearErrorsWithStatusTwo) {
  std::string err;
  EXPECT_EQ(RunPlain("--bogus", err), 2);
  EXPECT_NE(err.find("--bogus"), std::string::npos);
  EXPECT_EQ(RunPlain("--printer-timeout never", err), 2);
  EXPECT_NE(err.find("--printer-timeout"), std::string::npos);
  EXPECT_EQ(RunPlain("/R", err), 2);  // stdin and stdout are not a terminal
  EXPECT_NE(err.find("terminal"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "labels.prn"));
  EXPECT_EQ(RunPlain("--help", err), 0);
  // A sound file that is a FIFO nobody reads is refused at once instead of holding up
  // the start.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(RunPlain("--sound-file fifo", err), 2);
  EXPECT_NE(err.find("not an ordinary file"), std::string::npos) << err;
}

}  // namespace
}  // namespace lablox::test

namespace lablox::test {
namespace {

// The user resizes the window in the middle of a wipe, larger and back: after the next
// frame the screen is exact.
TEST(EndToEndResize, InTheMiddleOfAWipe) {
  TempFolder folder("resize");
  PtySession s({.program = LABLOX_BINARY, .args = {}, .folder = folder.path().string()});
  ASSERT_TRUE(s.WaitForText(23, 31, "Press F10 to Quit"));
  s.Send("\x1b[A\r");  // item 4: the program information wipes in
  s.Drain(0.1);
  s.Resize(30, 100);
  s.Drain(0.05);
  s.Resize(25, 80);
  // The information screen, whole, after the wipe: its text and the panel around it.
  ASSERT_TRUE(s.WaitForText(23, 31, "   Press a key   ")) << s.Row(23);
  s.Drain(0.3);
  EXPECT_TRUE(Is(s.Look(3, 11).bg, 0xAAAAAA));
  EXPECT_TRUE(Is(s.Look(10, 9).bg, 0x000000));
  EXPECT_TRUE(Is(s.Look(1, 1).bg, 0xAA5500));
  const std::string before = [&] {
    std::string all;
    for (int r = 1; r <= 25; ++r) all += s.Row(r);
    return all;
  }();
  // The same screen drawn afresh in a terminal that never saw the resizes.
  PtySession fresh({.program = LABLOX_BINARY, .args = {}, .folder = folder.path().string()});
  ASSERT_TRUE(fresh.WaitForText(23, 31, "Press F10 to Quit"));
  fresh.Send("\x1b[A\r");
  ASSERT_TRUE(fresh.WaitForText(23, 31, "   Press a key   "));
  fresh.Drain(0.3);
  std::string after;
  for (int r = 1; r <= 25; ++r) after += fresh.Row(r);
  EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace lablox::test
