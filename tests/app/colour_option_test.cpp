#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "platform/terminal/colour.h"

namespace lablox {
namespace {

TEST(ColourOption, NamesEachModeAndOverridesWhatTheTerminalSays) {
  const struct {
    std::vector<std::string> args;
    ColourMode mode;
  } cases[] = {
      {{"--colours", "24bit"}, ColourMode::kTrue},
      {{"--colours=256"}, ColourMode::k256},
      {{"--colours", "16"}, ColourMode::k16},
      {{"--colours=mono", "/R"}, ColourMode::kMono},
  };
  const ColourFacts plain_xterm{"", false, 8};
  for (const auto& c : cases) {
    const Result<Options> o = ParseOptions(c.args);
    ASSERT_EQ(o.error(), "") << c.args[0];
    auto mode = ColourModeNamed(o->colours);
    ASSERT_TRUE(mode.has_value()) << o->colours;
    EXPECT_EQ(*mode, c.mode);
    EXPECT_EQ(DetectColourMode(plain_xterm, mode), c.mode);
  }
  // Without the option the terminal decides.
  const Result<Options> none = ParseOptions({});
  EXPECT_FALSE(ColourModeNamed(none->colours).has_value());
  EXPECT_EQ(DetectColourMode(plain_xterm, ColourModeNamed(none->colours)), ColourMode::k16);
}

TEST(ColourOption, AnythingElseIsAnErrorNamingTheOption) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--colours"}, {"--colours", "8"}, {"--colours=truecolour"}, {"--colours="}}) {
    const Result<Options> o = ParseOptions(args);
    EXPECT_NE(o.error().find("--colours"), std::string::npos) << args[0];
    EXPECT_EQ(o.error().find('\n'), std::string::npos);
  }
  EXPECT_NE(UsageText().find("--colours MODE"), std::string::npos);
}

}  // namespace
}  // namespace lablox
