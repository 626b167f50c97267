/*
 * Checks which command tails turn the rule character into a hyphen and which leave it as the
 * line-drawing character, by calling the parser directly and by running the whole program.
 */
#include "program/command_line.h"

#include <gtest/gtest.h>

#include "support/headless_pc.h"

namespace lablox::test {
namespace {

TEST(ParseCommandLine, TheSwitchLetterChoosesTheRule) {
  // The letter after the first slash decides: "abc /r" gives hyphens, "/Q /R" does not.
  struct Case {
    const char* tail;
    bool hyphens;
  } cases[] = {
      {"", false},      {"/R", true},    {"/r", true},   {"/Rmore text", true}, {"abc /r", true},
      {"/Q /R", false}, {"r", true},     {"Rule", true}, {"-R", false},         {"abc/", false},
      {"/", false},     {"   /R", true}, {"x", false},   {"/R   ", true},
  };
  for (const Case& c : cases) {
    // A fresh PC for each tail keeps one result out of the next.
    HeadlessPc pc(PcSetup{.monochrome = false, .command_tail = c.tail});
    ParseCommandLine(pc.program);
    EXPECT_EQ(pc.program.s.RuleChar, c.hyphens ? "-" : "\xC4") << "tail '" << c.tail << "'";
    // Running it again on the next pass gives the same.
    ParseCommandLine(pc.program);
    EXPECT_EQ(pc.program.s.RuleChar, c.hyphens ? "-" : "\xC4");
  }
}

TEST(ParseCommandLine, AppliedOnTheMenuPass) {
  HeadlessPc pc(PcSetup{.monochrome = false, .command_tail = "/r"});
  pc.Run();
  EXPECT_EQ(pc.program.s.RuleChar, "-");
}

}  // namespace
}  // namespace lablox::test
