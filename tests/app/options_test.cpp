#include "app/options.h"

#include <gtest/gtest.h>

namespace lablox {
namespace {

TEST(Options, DefaultsAndTheCommandTail) {
  struct Case {
    std::vector<std::string> args;
    std::string tail;
    std::string printer;
    double timeout;
    bool mono;
  } cases[] = {
      {{}, "", "labels.prn", 10, false},
      {{"/R"}, "/R", "labels.prn", 10, false},
      {{"/Q", "/R", "more"}, "/Q /R more", "labels.prn", 10, false},
      {{"-R"}, "-R", "labels.prn", 10, false},
      {{"--printer", "/dev/usb/lp0", "/r"}, "/r", "/dev/usb/lp0", 10, false},
      {{"--printer=out.prn", "--printer-timeout", "2.5", "--mono"}, "", "out.prn", 2.5, true},
      {{"--printer-timeout=30", "--", "--mono", "/R"}, "--mono /R", "labels.prn", 30, false},
  };
  for (const Case& c : cases) {
    const Result<Options> o = ParseOptions(c.args);
    EXPECT_EQ(o.error(), "");
    EXPECT_EQ(o->command_tail, c.tail);
    EXPECT_EQ(o->printer, c.printer);
    EXPECT_DOUBLE_EQ(o->printer_timeout, c.timeout);
    EXPECT_EQ(o->mono, c.mono);
  }
}

TEST(Options, ShortFormsAndSpellingsAndWhatStaysTheSwitch) {
  struct Case {
    std::vector<std::string> args;
    bool help;
    bool version;
    std::string colours;
    std::string tail;
  } cases[] = {
      {{"-h"}, true, false, "", ""},
      {{"-V"}, false, true, "", ""},
      {{"--colors", "256"}, false, false, "256", ""},
      {{"--colors=mono", "/R"}, false, false, "mono", "/R"},
      // Anything else that is not an option is the program's own, as typed and silently.
      {{"-R"}, false, false, "", "-R"},
      {{"-v"}, false, false, "", "-v"},
      {{"-H"}, false, false, "", "-H"},
      {{"-hR"}, false, false, "", "-hR"},
      {{"-x", "/R"}, false, false, "", "-x /R"},
      {{"-"}, false, false, "", "-"},
      {{"--", "-h", "-V"}, false, false, "", "-h -V"},
  };
  for (const Case& c : cases) {
    const Result<Options> o = ParseOptions(c.args);
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(o.error(), "");
    EXPECT_EQ(o->help, c.help);
    EXPECT_EQ(o->version, c.version);
    EXPECT_EQ(o->colours, c.colours);
    EXPECT_EQ(o->command_tail, c.tail);
  }
  EXPECT_TRUE(ParseOptions({"--help"})->help);
  EXPECT_TRUE(ParseOptions({"--version"})->version);
  EXPECT_TRUE(ParseOptions({"--print-config"})->print_config);
}

TEST(Options, HelpFitsEightyColumnsAndSaysWhatAUserLooksFor) {
  const std::string help = UsageText();
  std::size_t start = 0;
  while (start < help.size()) {
    const std::size_t end = help.find('\n', start);
    EXPECT_LT(end - start, 80u) << help.substr(start, end - start);
    start = end + 1;
  }
  for (const char* wanted :
       {"--printer TARGET", "socket://HOST[:PORT]", "pdf:FILE", "png:DIR", "/dev/usb/lp0",
        "-h, --help", "-V, --version", "--colors", "--print-config", "~/.config/lablox/config",
        "XDG_CONFIG_HOME", "RETADDRS.TXT", "labels.prn", "128+N", "man lablox"}) {
    EXPECT_NE(help.find(wanted), std::string::npos) << wanted;
  }
  // Each exit status has its line.
  for (const char* status : {"  0 ", "  1 ", "  2 ", "  3 "}) {
    EXPECT_NE(help.find(std::string("\n") + status), std::string::npos) << status;
  }
  // Every key of the settings file is listed.
  for (const char* key : {"printer,", "printer-timeout", "colours", "sound,", "sound-file"}) {
    EXPECT_NE(help.find(key), std::string::npos) << key;
  }
}

TEST(Options, TheAddressBook) {
  const Result<Options> usual = ParseOptions({});
  EXPECT_EQ(usual->address_book, "");
  EXPECT_FALSE(usual->no_address_book);
  const Result<Options> named = ParseOptions({"--address-book", "/tmp/a.db", "/R"});
  EXPECT_EQ(named.error(), "");
  EXPECT_EQ(named->address_book, "/tmp/a.db");
  EXPECT_EQ(named->command_tail, "/R");
  EXPECT_EQ(ParseOptions({"--address-book=b.db"})->address_book, "b.db");
  const Result<Options> none = ParseOptions({"--no-address-book"});
  EXPECT_EQ(none.error(), "");
  EXPECT_TRUE(none->no_address_book);
}

TEST(Options, BadOptionsNameThemselves) {
  struct Case {
    std::vector<std::string> args;
    std::string names;
  } cases[] = {
      {{"--colour"}, "--colour"},
      {{"--printer"}, "--printer"},
      {{"--printer="}, "--printer"},
      {{"--printer-timeout", "soon"}, "--printer-timeout"},
      {{"--printer-timeout", "0"}, "--printer-timeout"},
      {{"--printer-timeout", "-3"}, "--printer-timeout"},
      {{"--printer-timeout=nan"}, "--printer-timeout"},
      {{"--printer-timeout", "5s"}, "--printer-timeout"},
      {{"--printer-timeout"}, "--printer-timeout"},
      {{"--mono=yes"}, "--mono"},
      {{"--colors", "many"}, "--colors"},
      {{"--help=me"}, "--help"},
      {{"--sound"}, "--sound"},
      {{"--address-book"}, "--address-book"},
      {{"--address-book="}, "--address-book"},
      {{"--no-address-book=1"}, "--no-address-book"},
      {{"--address-book", "a.db", "--no-address-book"}, "--no-address-book"},
  };
  for (const Case& c : cases) {
    const Result<Options> o = ParseOptions(c.args);
    EXPECT_NE(o.error().find(c.names), std::string::npos) << c.args[0] << ": " << o.error();
    EXPECT_EQ(o.error().find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace lablox
