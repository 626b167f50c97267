#include "program/printing/return_address_text.h"

#include <gtest/gtest.h>

#include <string>

#include "app/user_folder.h"
#include "platform/shown_name.h"

namespace lablox::test {
namespace {

TEST(ReturnAddressText, UTF8IsTakenOnlyWhenValidAndWithAMultiByteCharacter) {
  struct Case {
    const char* what;
    std::string head;
    bool cut;
    bool utf8;
  };
  const Case cases[] = {
      {"a multi-byte character", "\xC3\x85sa\r\n", false, true},
      {"pure ASCII",
       "Asa\r\n\x1B"
       "4\r\n",
       false, false},
      {"code page 437",
       "\x8F"
       "sa\r\n",
       false, false},
      {"UTF-8 with a stray code page 437 byte", "\xC3\x85sa \x8F\r\n", false, false},
      {"overlong", "\xC0\x80 \xC3\x85", false, false},
      {"a surrogate", "\xED\xA0\x80 \xC3\x85", false, false},
      {"a character cut by the end of a cut head", "\xC3\x85sa \xE2\x82", true, true},
      {"the same, but the file ends there", "\xC3\x85sa \xE2\x82", false, false},
      {"a bad byte before the end of a cut head", "\xC3\x85sa \xE2\x82x", true, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUtf8Text(c.head, c.cut), c.utf8) << c.what;
}

TEST(ReturnAddressText, TheFirstCharacterThePrinterLacksAndItsLine) {
  struct Case {
    const char* what;
    std::string text;
    int line;  // 0: none
    char32_t character;
  };
  const Case cases[] = {
      {"all in the code page",
       "\xEF\xBB\xBF\xC3\x85sa\n\xC3\x96rebro \xC2\xA3\n\x1B"
       "4",
       0, 0},
      {"the euro sign", "A\r\nB\r\n\xE2\x82\xAC", 3, 0x20AC},
      {"a control code's glyph", "\xE2\x98\xBA", 1, 0x263A},
      {"a byte-order mark past the start", "A\xEF\xBB\xBF", 1, 0xFEFF},
      {"past a Ctrl-Z, where reading stops", "A\x1A\n\xE2\x82\xAC", 0, 0},
  };
  for (const Case& c : cases) {
    const std::optional<MissingCharacter> missing = FirstMissingCharacter(c.text);
    ASSERT_EQ(missing.has_value(), c.line != 0) << c.what;
    if (!missing) continue;
    EXPECT_EQ(missing->line, c.line) << c.what;
    EXPECT_EQ(missing->character, c.character) << c.what;
  }
}

TEST(ShownName, ControlCharactersAndBadBytesAreEscapedTheRestKept) {
  EXPECT_EQ(ShownName("red\x1B[31m.prn"), "red\\x1B[31m.prn");
  EXPECT_EQ(ShownName("a\tb\nc\x7F"), "a\\x09b\\x0Ac\\x7F");
  EXPECT_EQ(ShownName("\xC2\x9B"
                      "2J"),
            "\\u009B2J");  // the one-byte CSI
  EXPECT_EQ(ShownName("bad\xFF.csv"), "bad\\xFF.csv");
  EXPECT_EQ(ShownName("Åsa's \"list\" \\ 1.csv"), "Åsa's \"list\" \\ 1.csv");
}

TEST(CopyIntoUserFolderCommand, QuotesOnlyWhatTheShellWouldTakeApart) {
  EXPECT_EQ(CopyIntoUserFolderCommand("/usr/share/doc/lablox/examples/RETADDRS.TXT",
                                      "/home/ada/.config/lablox"),
            "install -D -m 644 /usr/share/doc/lablox/examples/RETADDRS.TXT "
            "/home/ada/.config/lablox/RETADDRS.TXT");
  EXPECT_EQ(CopyIntoUserFolderCommand("/opt/x/RETADDRS.TXT", "/home/o'neil/my $dir"),
            "install -D -m 644 /opt/x/RETADDRS.TXT '/home/o'\\''neil/my $dir/RETADDRS.TXT'");
}

}  // namespace
}  // namespace lablox::test
