// A label size chosen and an address typed in the built program, in a pseudo-terminal read
// back through a real terminal emulator.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/addressee_form_start.h"
#include "support/blanks.h"
#include "support/cell_colour.h"
#include "support/pty_session.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

namespace fs = std::filesystem;

TEST(EndToEndForm, ChooseASizeTypeAnAddressAndLeaveWithEsc) {
  TempFolder folder{"e2e_form"};
  const fs::path& dir = folder.path();
  fs::copy_file(fs::path(LABLOX_DEMO_DIR) / "RETADDRS.TXT", dir / "RETADDRS.TXT");
  PtySession s(
      {.program = LABLOX_BINARY, .args = {"--printer", "out.prn"}, .folder = dir.string()});
  ASSERT_TRUE(StartAddresseeForm(s, 1));
  EXPECT_EQ(s.Text(5, 21, 37), "Please complete Addressee information");
  EXPECT_EQ(s.Text(8, 23, 8), "Name   :");
  EXPECT_EQ(s.Text(13, 38, 5), "Zip :");
  EXPECT_TRUE(Is(s.Look(4, 40).bg, 0xAAAAAA));

  // A name pasted in one burst: é and ñ are in the PC's character set, the euro sign and
  // the arrow are not and are dropped.
  s.Send(
      "Jos\xC3\xA9 \xE2\x82\xAC\xC3\x91u\xC3\xB1"
      "ez\xE2\x86\x92");
  ASSERT_TRUE(s.WaitForText(8, 31, "José Ñuñez" + Blanks(16))) << s.Row(8);
  EXPECT_TRUE(Is(s.Look(8, 31).bg, 0xAA5500));  // the field being edited: black on brown
  EXPECT_TRUE(Is(s.Look(8, 31).fg, 0x000000));

  // Tab to the Company, type it, Tab on and Shift+Tab back.
  s.Send("\tAcme Corp\t");
  ASSERT_TRUE(s.WaitFor([](const PtySession& t) { return Is(t.Look(10, 31).bg, 0xAA5500); }));
  EXPECT_TRUE(Is(s.Look(8, 31).bg, 0x00AA00));  // the Name now shows black on green
  s.Send("\x1b[Z");
  ASSERT_TRUE(s.WaitFor([](const PtySession& t) { return Is(t.Look(9, 40).bg, 0xAA5500); }));
  // Alt+C as ESC c empties the field, Alt+R as ESC r brings back what it held.
  s.Send(
      "\x1b"
      "c");
  ASSERT_TRUE(s.WaitForText(9, 31, Blanks(26))) << s.Row(9);
  s.Send(
      "\x1b"
      "r");
  ASSERT_TRUE(s.WaitForText(9, 31, "Acme Corp" + Blanks(17))) << s.Row(9);

  // The State in capitals, moving on by itself; Zip digits only.
  s.Send("\t\t\t\tny1x2");
  ASSERT_TRUE(s.WaitForText(13, 43, "12   ")) << s.Row(13);
  EXPECT_EQ(s.Text(13, 31, 2), "NY");

  // Esc wipes back to the menu.
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor([](const PtySession& t) {
    return t.Text(9, 25, 31) == "║   4.0 x 2.0   single label  ║" && Is(t.Look(9, 30).bg, 0x000000);
  }));
  // Choosing again shows the address as it was left.
  s.Send("\r");
  ASSERT_TRUE(s.WaitForText(13, 43, "12")) << s.Row(13);
  EXPECT_EQ(s.Text(8, 31, 10), "José Ñuñez");
  EXPECT_EQ(s.Text(9, 31, 9), "Acme Corp");
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForText(9, 25, kMenuItem1));
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForText(23, 27, "   Escape was pressed    "));
  // The closing credits end at a key.
  ASSERT_TRUE(s.WaitForText(23, 27, " PRESS any key to go to DOS ", 30));
  s.Send(" ");
  EXPECT_EQ(s.Wait(), 0);
  // Start-up's ESC O, the set-up of each of the two label jobs, the closing reset.
  const std::string setup = std::string(
      "\x1B@\x1B"
      "0\x1B"
      "C\x10\x1B"
      "3\x0C\r\n\r\n");
  EXPECT_EQ(folder.Read("out.prn"), "\x1BO" + setup + setup + "\x1B@");
}

}  // namespace
}  // namespace lablox::test
