// One whole session of the built program in a pseudo-terminal, read back through a real
// terminal emulator: from the first menu to the end of the closing credits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/addressee_form_start.h"
#include "support/cell_colour.h"
#include "support/pty_session.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kF1 = "\x1bOP";
constexpr std::string_view kF2 = "\x1bOQ";
constexpr std::string_view kF5 = "\x1b[15~";
constexpr std::string_view kF8 = "\x1b[19~";

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Screens drop what was typed before they ask (the help does, after it closes): type
// until the screen shows the keys were taken.
template <class Pred>
bool TypeUntil(PtySession& s, std::string_view keys, Pred taken) {
  for (int tries = 0; tries < 10; ++tries) {
    s.Send(keys);
    if (s.WaitFor(taken, 2)) return true;
  }
  return false;
}

TEST(EndToEndSession, FromTheFirstMenuToTheEndOfTheCredits) {
  TempFolder folder{"e2e_session"};
  const fs::path& dir = folder.path();
  fs::copy_file(fs::path(LABLOX_DEMO_DIR) / "RETADDRS.TXT", dir / "RETADDRS.TXT");
  PtySession s({.program = LABLOX_BINARY, .args = {}, .folder = dir.string()});
  ASSERT_TRUE(s.WaitForText(23, 31, "Press F10 to Quit"));

  // The status panel: F5, then F2 for all four fields.
  s.Send(kF5);
  ASSERT_TRUE(s.WaitForText(24, 10, "Sound Off"));
  s.Send(kF2);
  ASSERT_TRUE(s.WaitForText(23, 63, "Bold  Off"));
  ASSERT_TRUE(s.WaitForText(24, 63, "2Strk On "));
  ASSERT_TRUE(s.WaitForText(23, 10, "CGA Colors"));
  EXPECT_EQ(s.Text(24, 10, 9), "Sound Off");
  EXPECT_TRUE(Is(s.Look(23, 63).fg, 0xAAAAAA));
  EXPECT_TRUE(Is(s.Look(23, 63).bg, 0xAA5500));

  // The 4.0 x 1.5 label; a name, then F1 over the form.
  ASSERT_TRUE(StartAddresseeForm(s, 2));
  s.Send("Ann Example");
  ASSERT_TRUE(s.WaitForText(8, 31, "Ann Example"));
  s.Send(kF1);
  ASSERT_TRUE(s.WaitForText(6, 17, "If you are not going to use all of the input lines,"));
  ASSERT_TRUE(s.WaitForText(23, 31, "   Press a key   "));
  EXPECT_TRUE(Is(s.Look(6, 17).fg, 0x0000AA));
  EXPECT_TRUE(Is(s.Look(6, 17).bg, 0xAAAAAA));
  // The key that closes the help is dropped: the name goes on as typed.
  s.Send("q");
  ASSERT_TRUE(TypeUntil(
      s, " Jr", [](const PtySession& t) { return t.Text(8, 31, 15) == "Ann Example Jr "; }));
  EXPECT_EQ(s.Text(5, 21, 37), "Please complete Addressee information");
  EXPECT_EQ(s.Text(23, 63, 9), "Bold  Off");
  EXPECT_EQ(s.Text(6, 17, 20), std::string(20, ' '));

  // Through the other fields to the quantity, 2 labels, F8 at the alignment prompt.
  s.Send("\r\r\r\r\r\r\r\r");
  ASSERT_TRUE(s.WaitForText(10, 17, "How many labels do you want to print? (1-99)"));
  ASSERT_TRUE(TypeUntil(s, "2", [](const PtySession& t) {
    return t.Text(10, 61, 4).find('2') != std::string::npos;
  }));
  s.Send("\r");
  ASSERT_TRUE(s.WaitForText(17, 25, "    Hit ANY KEY to continue   "));
  s.Send(kF8);
  s.Drain(0.3);
  s.Send(" ");
  ASSERT_TRUE(s.WaitForText(15, 13, "Would you like to print more Labels for this ADDRESS?"));

  // F1 at the continue prompts: its page, with the first line empty.
  s.Send(kF1);
  ASSERT_TRUE(s.WaitForText(8, 17, "If you want to print more labels for this address,"));
  EXPECT_EQ(s.Text(6, 17, 52), std::string(52, ' '));
  s.Send("q");

  // No and no: the closing credits.
  ASSERT_TRUE(TypeUntil(s, "N", [](const PtySession& t) {
    return t.Text(17, 13, 55) == "Would you like to print Labels for a different ADDRESS?";
  }));
  EXPECT_EQ(s.Text(15, 13, 53), "Would you like to print more Labels for this ADDRESS?");
  s.Send("n");
  ASSERT_TRUE(s.WaitForText(23, 27, " PRESS any key to go to DOS ", 30));
  EXPECT_EQ(s.Text(4, 14, 19), "Special subroutines");
  EXPECT_EQ(s.Text(16, 34, 18), "The LABLOX Project");
  EXPECT_EQ(s.Text(11, 30, 1), "█");
  EXPECT_EQ(s.Text(23, 27, 28), " PRESS any key to go to DOS ");
  EXPECT_TRUE(Is(s.Look(23, 30).fg, 0x55FFFF));
  EXPECT_TRUE(Is(s.Look(23, 30).bg, 0x00AA00));
  s.Send(" ");
  ASSERT_TRUE(s.WaitForText(21, 31, "Turn Your Printer ON"));
  EXPECT_EQ(s.Wait(15), 0);

  // The terminal is back on its normal screen, with the cursor shown.
  EXPECT_NE(s.Output().find("\x1b[?1049l"), std::string::npos);
  EXPECT_GT(s.Output().rfind("\x1b[?25h"), s.Output().rfind("\x1b[?25l"));

  // The printer: ESC O, F2's codes, the set-up, the feed, two labels, the reset at the end.
  const std::string printed = folder.Read("labels.prn");
  EXPECT_EQ(printed.substr(0, 6),
            "\x1BO\x1B"
            "F\x1B"
            "G");
  EXPECT_NE(printed.find("\x1B"
                         "C\x0C"),
            std::string::npos);
  EXPECT_EQ(Count(printed,
                  "\x1B"
                  "3\x02"),
            1u);
  EXPECT_EQ(Count(printed, "Ann Example Jr"), 2u);
  EXPECT_EQ(Count(printed, "LABLOX Demo Office"), 2u);
  EXPECT_EQ(printed.substr(printed.size() - 2), "\x1B@");
}

}  // namespace
}  // namespace lablox::test
