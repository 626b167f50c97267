// What people read from the built program: the targets --help lists, the return-address
// file in UTF-8 or code page 437, the notice of a missing one, the end without the
// closing credits, and file names with control characters in messages, a failed write
// among them, which only the summary says.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/command_run.h"
#include "support/damaged_book.h"
#include "support/label_session.h"
#include "support/pty_session.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kF10 = "\x1b[21~";

struct MessagesTest : ::testing::Test {
  TempFolder folder{"messages"};
  const fs::path dir = fs::canonical(folder.path());
  const fs::path config = dir / "config";  // XDG_CONFIG_HOME: the user folder is config/lablox

  // The program without a terminal, the user's own settings kept out of it, with the
  // variable (NAME=VALUE) if any; with file_blocks, no file it writes may grow past that
  // many 512-byte blocks, and a write that would fails as on a full disk (SIGXFSZ ignored).
  CommandResult Run(const std::vector<std::string>& args, const std::string& input = "",
                    int file_blocks = 0, const std::string& variable = "") {
    std::vector<std::string> all = {"XDG_CONFIG_HOME=" + config.string()};
    if (!variable.empty()) all.push_back(variable);
    if (file_blocks > 0) {
      all.insert(
          all.end(),
          {"/bin/sh", "-c",
           "ulimit -f " + std::to_string(file_blocks) + "; trap '' XFSZ; exec \"$@\"", "sh"});
    }
    all.push_back(LABLOX_BINARY);
    all.insert(all.end(), args.begin(), args.end());
    return RunCommand("/usr/bin/env", all, dir, input);
  }
  // One label for one address, printed without the form into out.prn: what the printer got.
  std::string PrintedBytes(int* status = nullptr, std::string* err = nullptr) {
    folder.Write("list.csv", "Name,Street,City,State,Zip\nBo Ek,2 Lane,Town,NY,12345\n");
    fs::remove(dir / "out.prn");
    const CommandResult r = Run({"--merge", "list.csv", "--printer", "out.prn", "--no-preview"});
    if (status) *status = r.status;
    if (err) *err = r.err;
    return folder.Read("out.prn");
  }
  PtySession::Setup Session(std::vector<std::string> args) {
    args.insert(args.begin(), "--no-sound");
    return {.program = LABLOX_BINARY,
            .args = args,
            .folder = dir.string(),
            .env = {"TERM=xterm-256color", "COLORTERM=truecolor",
                    "XDG_CONFIG_HOME=" + config.string()}};
  }
};

TEST_F(MessagesTest, HelpListsEveryKindOfTarget) {
  const CommandResult r = Run({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* kind :
       {"FILE ", "/dev/usb/lp0 ", "socket://HOST[:PORT] ", "pdf:FILE ", "png:DIR ", "cups:QUEUE ",
        "ipp://HOST[:PORT]/PATH\n", "ipps://HOST[:PORT]/PATH\n", "--no-credits "}) {
    EXPECT_NE(r.out.find(std::string("  ") + kind), std::string::npos) << kind << "\n" << r.out;
  }
  for (std::size_t at = 0, end = 0; at < r.out.size(); at = end + 1) {
    end = r.out.find('\n', at);
    if (end == std::string::npos) end = r.out.size();
    EXPECT_LE(end - at, 80u) << r.out.substr(at, end - at);
  }
}

TEST_F(MessagesTest, AReturnAddressInUtf8PrintsInCodePage437AndOneIn437ByteForByte) {
  struct Case {
    const char* what;
    std::string file;
    std::string printed;  // what the return address's first lines become
  };
  const Case cases[] = {
      {"UTF-8", "Åsa Berg\r\nÖrebro\r\n", "\x8Fsa Berg\r\n\x99rebro\r\n"},
      {"UTF-8 with LF ends and a byte-order mark", "\xEF\xBB\xBFÅsa Berg\nÖrebro\n",
       "\x8Fsa Berg\r\n\x99rebro\r\n"},
      {"code page 437", "\x8Fsa Berg\r\n\x99rebro\r\n", "\x8Fsa Berg\r\n\x99rebro\r\n"},
      // Italics on and off for the printer, kept in the file by its user.
      {"ASCII with ESC sequences",
       "\x1B"
       "4Asa Berg\x1B"
       "5\r\n",
       "\x1B"
       "4Asa Berg\x1B"
       "5\r\n"},
      {"UTF-8 with ESC sequences",
       "\x1B"
       "4Åsa Berg\x1B"
       "5\r\n",
       "\x1B"
       "4\x8Fsa Berg\x1B"
       "5\r\n"},
      // Not UTF-8 as a whole (the 0x8F alone), so every byte is taken as it is.
      {"code page 437 that has UTF-8 in it too", "\x8Fsa\r\nÅ\r\n", "\x8Fsa\r\n\xC3\x85\r\n"},
  };
  for (const Case& c : cases) {
    folder.Write("RETADDRS.TXT", c.file);
    int status = -1;
    std::string err;
    const std::string bytes = PrintedBytes(&status, &err);
    EXPECT_EQ(status, 0) << c.what << ": " << err;
    // The return address in condensed superscript, from its first line on.
    EXPECT_NE(bytes.find("\x1B"
                         "S0\x0F" +
                         c.printed),
              std::string::npos)
        << c.what << "\n"
        << bytes;
  }
}

TEST_F(MessagesTest, AUtf8ReturnAddressWithACharacterThePrinterLacksIsRefusedAtStart) {
  struct Case {
    const char* what;
    std::string file;
    std::string refused;  // the line, the character and its code
  };
  const Case cases[] = {
      {"the euro sign", "Åsa Berg\r\n1 €uro Road\r\n", ":2: \"€\" (U+20AC)"},
      {"a glyph the code page has only for a control code", "Åsa ☺ Berg\r\n", ":1: \"☺\" (U+263A)"},
      {"on the first line, with LF ends", "Åsa\nŁódź\n", ":2: \"Ł\" (U+0141)"},
  };
  // Found as the program finds it later: any case of the name, in the user folder too.
  fs::create_directories(config / "lablox");
  const fs::path file = config / "lablox" / "Retaddrs.txt";
  for (const Case& c : cases) {
    std::ofstream(file, std::ios::binary) << c.file;
    const std::string line = "lablox: " + file.string() + c.refused +
                             " is not in the printer's character set (code page 437); the file "
                             "is read as UTF-8, so every character in it must be one the "
                             "printer has\n";
    const CommandResult merge = Run({"--merge", "none.csv"});
    EXPECT_EQ(merge.status, 2) << c.what;
    EXPECT_EQ(merge.err, line) << c.what;
    // With the form: before the screen is taken.
    PtySession s(Session({}));
    EXPECT_EQ(s.Wait(), 2) << c.what;
    EXPECT_EQ(s.Output().find("\x1b[?1049h"), std::string::npos) << c.what;
    EXPECT_NE(s.Output().find(file.string() + c.refused), std::string::npos) << s.Output();
  }
  EXPECT_FALSE(fs::exists(dir / "labels.prn"));
}

TEST_F(MessagesTest, AUtf8ReturnAddressPrintsFromTheFormAndTheEndNeedsNoCredits) {
  folder.Write("RETADDRS.TXT", "Åsa Berg\r\n");
  PtySession s(Session({"--no-credits"}));
  ASSERT_TRUE(s.WaitForText(9, 25, kMenuItem1));
  ASSERT_TRUE(PrintLabels(s, 1));
  // F10 at the continue prompt: the program ends at once, without a key.
  s.Send(kF10);
  EXPECT_EQ(s.Wait(), 0);
  EXPECT_EQ(AfterTheScreen(s),
            "lablox: 1 label (4.0 x 2.0) sent to labels.prn, preview labels.pdf\n");
  const std::string bytes = folder.Read("labels.prn");
  EXPECT_NE(bytes.find("\x1B"
                       "S0\x0F\x8Fsa Berg\r\n"),
            std::string::npos)
      << bytes;
  // The printer is reset as the credits would have left it.
  EXPECT_TRUE(bytes.ends_with("\x1B@")) << bytes;
}

TEST_F(MessagesTest, WithoutCreditsQuittingEndsAtOnceWhereverItIsAsked) {
  folder.Write("RETADDRS.TXT", "Asa Berg\r\n");
  fs::create_directories(config / "lablox");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string settings;
  };
  const Case cases[] = {
      {"--no-credits", {"--no-credits"}, ""},
      {"credits = off", {}, "credits = off\n"},
  };
  for (const Case& c : cases) {
    std::ofstream(config / "lablox" / "config") << c.settings;
    for (const char* made : {"labels.prn", "labels.pdf", "labels-previous.prn"}) {
      fs::remove(dir / made);
    }
    // F10 at the menu.
    {
      PtySession s(Session(c.args));
      ASSERT_TRUE(s.WaitForText(9, 25, kMenuItem1)) << c.what;
      s.Send(kF10);
      // With the credits the program would wait for a key at their end.
      EXPECT_EQ(s.Wait(), 0) << c.what;
      EXPECT_NE(s.Output().find("\x1b[?1049l"), std::string::npos) << c.what;
    }
    // "N" to both continue prompts, after a label: the summary is written.
    {
      PtySession s(Session(c.args));
      ASSERT_TRUE(s.WaitForText(9, 25, kMenuItem1)) << c.what;
      ASSERT_TRUE(PrintLabels(s, 2)) << c.what;
      ASSERT_TRUE(s.WaitFor([](PtySession& t) {
        if (t.Text(15, 67, 1) == "n") return true;
        t.Send("n");
        t.Drain(0.3);
        return t.Text(15, 67, 1) == "n";
      }));
      ASSERT_TRUE(s.WaitForText(17, 13, "Would you like to print Labels for a different ADDRESS?"));
      s.Drain(0.3);
      s.Send("n");
      EXPECT_EQ(s.Wait(), 0) << c.what;
      EXPECT_EQ(AfterTheScreen(s),
                "lablox: 2 labels (4.0 x 2.0) sent to labels.prn, preview labels.pdf\n")
          << c.what;
    }
  }
  // The setting shows where it came from.
  const CommandResult shown = Run({"--print-config"});
  EXPECT_NE(shown.out.find("credits = off"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("# " + (config / "lablox" / "config").string() + " line 1"),
            std::string::npos)
      << shown.out;
  std::ofstream(config / "lablox" / "config") << "credits = maybe\n";
  EXPECT_EQ(Run({"--print-config"}).status, 2);
}

TEST_F(MessagesTest, AMissingReturnAddressNamesTheSampleAndTheCommandThatCopiesItIn) {
  // A user folder whose path needs quoting in the command.
  const fs::path home = dir / "my home's";
  const fs::path user_folder = home / "lablox";
  PtySession s({.program = LABLOX_BINARY,
                .args = {"--no-sound", "--no-credits"},
                .folder = dir.string(),
                .env = {"TERM=xterm-256color", "XDG_CONFIG_HOME=" + home.string()}});
  ASSERT_TRUE(s.WaitForText(9, 25, kMenuItem1));
  const std::string quoted_folder = "'" + dir.string() + "/my home'\\''s/lablox/RETADDRS.TXT'";
  const std::string command = "install -D -m 644 " LABLOX_SAMPLE_RETADDRS " " + quoted_folder;
  const std::string notice =
      "lablox: there is no RETADDRS.TXT in " + dir.string() + " or " + user_folder.string() +
      " (any case of the name): labels cannot print until it is there, a plain text file, one "
      "line per return-address line, at most seven\r\n"
      "lablox: to start from the sample, then edit it: " +
      command + "\r\n";
  EXPECT_EQ(s.Output().find(notice), 0u) << s.Output().substr(0, 600);
  EXPECT_LT(s.Output().find(notice), s.Output().find("\x1b[?1049h"));
  s.Send(kF10);
  EXPECT_EQ(s.Wait(), 0);

  // The command, with the sample of this source tree, puts the file where it is found.
  const std::string copy = "install -D -m 644 '" LABLOX_DEMO_DIR "/RETADDRS.TXT' " + quoted_folder;
  ASSERT_EQ(std::system(copy.c_str()), 0) << copy;
  const CommandResult shown = RunCommand(
      "/usr/bin/env", {"XDG_CONFIG_HOME=" + home.string(), LABLOX_BINARY, "--print-config"}, dir);
  EXPECT_NE(shown.out.find("# Return address: " + (user_folder / "RETADDRS.TXT").string() + "\n"),
            std::string::npos)
      << shown.out;
}

TEST_F(MessagesTest, FileNamesInMessagesShowTheirControlCharactersEscaped) {
  folder.Write("RETADDRS.TXT", "Asa Berg\r\n");
  fs::create_directories(config / "lablox");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string err;  // how standard error starts
    int status;
    std::string also = {};  // found further on
    // The limit of Run: a disk full for the PDF, not for the list's small check file.
    int file_blocks = 0;
    std::string variable = {};  // for the program's environment
  };
  const Case cases[] = {
      {"a printer target",
       {"--printer", "red\x1B[31m/out.prn"},
       "lablox: printer target red\\x1B[31m/out.prn: the folder red\\x1B[31m does not exist\n",
       2},
      {"a sound file",
       {"--sound-file", "red\x1B[31m/tones.wav"},
       "lablox: cannot write the sound file red\\x1B[31m/tones.wav: No such file or directory "
       "(try 'lablox --help')\n",
       2},
      {"a list", {"--merge", "red\x1B[31m.csv"}, "lablox: red\\x1B[31m.csv: cannot be opened", 2},
      {"the summary's target",
       {"--merge", "list.csv", "--printer", "tab\there.prn", "--no-preview"},
       "lablox: 1 label (4.0 x 2.0) sent to tab\\x09here.prn\n",
       0},
      // The summary is the first line: the failed write is said once, there.
      {"a pdf: file that cannot be written",
       {"--merge", "list.csv", "--printer", "pdf:red\x1B[31m.pdf"},
       "lablox: 1 label (4.0 x 2.0) sent to red\\x1B[31m.pdf\nlablox: the printer refused all ",
       3,
       "(cannot write red\\x1B[31m.pdf: File too large)",
       2},
      {"a png: page that cannot replace what is there",
       {"--merge", "list.csv", "--printer", "png:pages\x1B"},
       "lablox: 1 label (4.0 x 2.0) sent to pages\\x1B/\nlablox: the printer refused all ",
       3,
       "(cannot replace pages\\x1B/label-001.png: Is a directory)"},
      {"a capture file's preview",
       {"--merge", "list.csv", "--printer", "cap\x1B.prn"},
       "lablox: printer target cap\\x1B.prn: its preview cap\\x1B.pdf is not an ordinary file\n",
       2},
      {"a temporary folder that is not there",
       {"--merge", "list.csv"},
       "lablox: list.csv: cannot make a temporary file in gone\\x1B: No such file or directory\n",
       2,
       "",
       0,
       "TMPDIR=gone\x1B"},
      {"a damaged address book",
       {"--merge-book", "--address-book", "bad\x1B.db", "--printer", "out.prn"},
       "lablox: address book bad\\x1B.db cannot be used: it is damaged, and nothing was written "
       "to it; what it still holds can be saved with: sqlite3 'bad\\x1B.db' .recover | sqlite3 "
       "'bad\\x1B.db.recovered'\n",
       2},
  };
  folder.Write("list.csv", "Name,Street,City,State,Zip\nBo Ek,2 Lane,Town,NY,12345\n");
  fs::create_directories(dir / "pages\x1B" / "label-001.png");
  fs::create_directories(dir / "cap\x1B.pdf");
  MakeDamagedBook(dir, "bad\x1B.db");
  for (const Case& c : cases) {
    const CommandResult r = Run(c.args, "", c.file_blocks, c.variable);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
    EXPECT_TRUE(r.err.starts_with(c.err)) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.also), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(r.err.find('\x1B'), std::string::npos) << c.what;
  }
  // The settings file, in a user folder whose name has an ESC.
  const fs::path odd = dir / "odd\x1B[2J";
  fs::create_directories(odd / "lablox");
  std::ofstream(odd / "lablox" / "config") << "sound = loud\n";
  const CommandResult settings = RunCommand(
      "/usr/bin/env", {"XDG_CONFIG_HOME=" + odd.string(), LABLOX_BINARY, "--print-config"}, dir);
  EXPECT_EQ(settings.status, 2);
  EXPECT_EQ(settings.err, "lablox: " + dir.string() +
                              "/odd\\x1B[2J/lablox/config:1: sound needs on or off, not 'loud'\n");
}

}  // namespace
}  // namespace lablox::test
