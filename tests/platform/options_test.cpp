#include "platform/options.h"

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
    const Options o = ParseOptions(c.args);
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.command_tail, c.tail);
    EXPECT_EQ(o.printer, c.printer);
    EXPECT_DOUBLE_EQ(o.printer_timeout, c.timeout);
    EXPECT_EQ(o.mono, c.mono);
  }
}

TEST(Options, HelpAndVersion) {
  EXPECT_TRUE(ParseOptions({"--help"}).help);
  EXPECT_TRUE(ParseOptions({"--version"}).version);
  EXPECT_NE(UsageText().find("--printer TARGET"), std::string::npos);
}

TEST(Options, TheAddressBook) {
  const Options usual = ParseOptions({});
  EXPECT_EQ(usual.address_book, "");
  EXPECT_FALSE(usual.no_address_book);
  const Options named = ParseOptions({"--address-book", "/tmp/a.db", "/R"});
  EXPECT_EQ(named.error, "");
  EXPECT_EQ(named.address_book, "/tmp/a.db");
  EXPECT_EQ(named.command_tail, "/R");
  EXPECT_EQ(ParseOptions({"--address-book=b.db"}).address_book, "b.db");
  const Options none = ParseOptions({"--no-address-book"});
  EXPECT_EQ(none.error, "");
  EXPECT_TRUE(none.no_address_book);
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
      {{"--address-book"}, "--address-book"},
      {{"--address-book="}, "--address-book"},
      {{"--no-address-book=1"}, "--no-address-book"},
      {{"--address-book", "a.db", "--no-address-book"}, "--no-address-book"},
  };
  for (const Case& c : cases) {
    const Options o = ParseOptions(c.args);
    EXPECT_NE(o.error.find(c.names), std::string::npos) << c.args[0] << ": " << o.error;
    EXPECT_EQ(o.error.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace lablox
