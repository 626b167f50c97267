// A whole session of the built program in a pseudo-terminal, with the keys sent as each
// family of terminals sends them: the menu, the addressee form with Tab, Shift+Tab, Alt+C
// and Alt+R, a label printed, back to the menu and out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/addressee_form_start.h"
#include "support/blanks.h"
#include "support/cell_colour.h"
#include "support/pty_session.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

namespace fs = std::filesystem;

struct Family {
  const char* name;
  std::vector<std::string> env;
  std::string up, down, tab, shift_tab, alt_c, alt_r, enter, esc;
};

// Typed text as the kitty protocol sends it with every key an escape code.
std::string KittyText(std::string_view text) {
  std::string out;
  for (char c : text) {
    int code = static_cast<unsigned char>(c);
    bool upper = c >= 'A' && c <= 'Z';
    int key = upper ? code - 'A' + 'a' : code;
    out += "\x1b[" + std::to_string(key) + (upper ? ";2;" : ";;") + std::to_string(code) + "u";
  }
  return out;
}

void RunSession(const Family& f, bool kitty_text) {
  SCOPED_TRACE(f.name);
  TempFolder folder{"e2e_keys"};
  const fs::path& dir = folder.path();
  fs::copy_file(fs::path(LABLOX_DEMO_DIR) / "RETADDRS.TXT", dir / "RETADDRS.TXT");
  PtySession s({.program = LABLOX_BINARY,
                // Colours as 24-bit whatever TERM says, so the cells' colours can be compared.
                .args = {"--printer", "out.prn", "--no-sound", "--colours", "24bit"},
                .folder = dir.string(),
                .env = f.env});
  auto type = [&](std::string_view text) {
    s.Send(kitty_text ? KittyText(text) : std::string(text));
  };
  ASSERT_TRUE(s.WaitForText(9, 25, kMenuItem1));

  // Down and up again on the menu: the highlight (light grey on black) follows.
  s.Send(f.down);
  ASSERT_TRUE(s.WaitFor([](const PtySession& t) { return Is(t.Look(10, 30).bg, 0x000000); }));
  s.Send(f.up);
  ASSERT_TRUE(s.WaitFor([](const PtySession& t) { return Is(t.Look(9, 30).bg, 0x000000); }));
  s.Send(f.enter);
  ASSERT_TRUE(s.WaitForText(15, 27, "Notation :")) << s.Row(15);

  // Name, Tab to the Company, Tab on and Shift+Tab back; Alt+C empties it, Alt+R restores.
  type("Ada Lovelace");
  s.Send(f.tab);
  type("Acme");
  s.Send(f.tab);
  ASSERT_TRUE(s.WaitFor([](const PtySession& t) { return Is(t.Look(10, 31).bg, 0xAA5500); }));
  s.Send(f.shift_tab);
  ASSERT_TRUE(s.WaitFor([](const PtySession& t) { return Is(t.Look(9, 40).bg, 0xAA5500); }));
  s.Send(f.alt_c);
  ASSERT_TRUE(s.WaitForText(9, 31, Blanks(26))) << s.Row(9);
  s.Send(f.alt_r);
  ASSERT_TRUE(s.WaitForText(9, 31, "Acme" + Blanks(22))) << s.Row(9);

  // The rest of the address, then one label.
  s.Send(f.enter + f.enter);
  type("1 Way");
  s.Send(f.enter);
  type("Town");
  s.Send(f.enter);
  type("oh450001234Note");
  s.Send(f.enter);
  ASSERT_TRUE(s.WaitForText(10, 17, "How many labels do you want to print? (1-99)")) << s.Row(10);
  // The prompt empties the type-ahead once it shows: type until the field takes the digit.
  for (int tries = 0; tries < 5; ++tries) {
    type("1");
    if (s.WaitForText(10, 62, " 1", 1.0)) break;  // right-aligned in its two places
  }
  s.Send(f.enter);
  ASSERT_TRUE(s.WaitForText(17, 25, "    Hit ANY KEY to continue   ")) << s.Row(17);
  type(" ");
  ASSERT_TRUE(s.WaitForText(15, 13, "Would you like to print more Labels for this ADDRESS?"));
  const std::string printed = folder.Read("out.prn");
  for (const char* line : {"Ada Lovelace", "Acme", "1 Way", "Town OH 45000-1234", "Note"}) {
    EXPECT_NE(printed.find(line), std::string::npos) << line;
  }

  // Esc to the menu, Esc again to leave through the closing credits, which wait for a key.
  s.Send(f.esc);
  ASSERT_TRUE(s.WaitForText(9, 25, kMenuItem1));
  s.Send(f.esc);
  ASSERT_TRUE(s.WaitForText(23, 27, " PRESS any key to go to DOS ", 30));
  type(" ");
  EXPECT_EQ(s.Wait(), 0);
}

TEST(EndToEndKeys, AWholeSessionInXtermForm) {
  RunSession({"xterm",
              {"TERM=xterm-256color", "COLORTERM=truecolor"},
              "\x1b[A",
              "\x1b[B",
              "\t",
              "\x1b[Z",
              "\x1b"
              "c",
              "\x1br",
              "\r",
              "\x1b"},
             false);
}

TEST(EndToEndKeys, AWholeSessionInRxvtForm) {
  // rxvt in application cursor mode, its Shift+Tab, Alt as an ESC prefix.
  RunSession({"rxvt",
              {"TERM=rxvt-unicode-256color"},
              "\x1bOA",
              "\x1bOB",
              "\t",
              "\x1b[Z",
              "\x1b"
              "c",
              "\x1br",
              "\r",
              "\x1b"},
             false);
}

TEST(EndToEndKeys, AWholeSessionInLinuxConsoleForm) {
  // The console's Shift+Tab is Meta+Tab; Enter comes as a line feed where ICRNL was on.
  RunSession({"Linux console",
              {"TERM=linux"},
              "\x1b[A",
              "\x1b[B",
              "\t",
              "\x1b\t",
              "\x1b"
              "c",
              "\x1br",
              "\n",
              "\x1b"},
             false);
}

TEST(EndToEndKeys, AWholeSessionWithTheKittyProtocol) {
  // Every key an escape code, Esc at once, lock state with each key.
  RunSession({"kitty",
              {"TERM=xterm-kitty"},
              "\x1b[A",
              "\x1b[B",
              "\x1b[9u",
              "\x1b[9;2u",
              "\x1b[99;3u",
              "\x1b[114;3u",
              "\x1b[13u",
              "\x1b[27u"},
             true);
}

}  // namespace
}  // namespace lablox::test
