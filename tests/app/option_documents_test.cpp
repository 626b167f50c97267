// --help, the manual page's OPTIONS and the bash completion name the same options, and
// each of them one the command line takes: the option table the parser reads is the one
// all three are checked against.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "app/options.h"

namespace lablox {
namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The part of text from the line that begins with start to the next that begins with end.
std::string Between(const std::string& text, const std::string& start, const std::string& end) {
  const std::size_t from = text.find(start);
  EXPECT_NE(from, std::string::npos) << start;
  if (from == std::string::npos) return {};
  const std::size_t to = text.find(end, from + start.size());
  return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The options named in text: long ones (--name) and, where short is given, lone letters.
std::set<std::string> OptionsIn(const std::string& text, const std::regex& short_form) {
  std::set<std::string> found;
  const std::regex long_form("--[a-z][a-z0-9-]*");
  for (const std::regex* form : {&long_form, &short_form}) {
    for (auto it = std::sregex_iterator(text.begin(), text.end(), *form);
         it != std::sregex_iterator(); ++it) {
      found.insert((*it)[1].matched ? (*it)[1].str() : it->str());
    }
  }
  return found;
}

// What the command line makes of an option alone: known when it is not "unknown", and a
// letter when it is not left for the program's switches.
bool Takes(const std::string& option) {
  const Result<Options> o = ParseOptions({option});
  if (option.starts_with("--")) return !o.error().starts_with("unknown option");
  return o && o->command_tail.empty();
}

TEST(OptionTable, HelpManualAndCompletionNameTheOptionsTheCommandLineTakes) {
  // A name the table lacks is refused, long or short, so that Takes can say no.
  EXPECT_FALSE(Takes("--no-such-option"));
  EXPECT_FALSE(Takes("-q"));

  // --help: its option terms ("-h, --help", "  --mono").
  const std::set<std::string> help = OptionsIn(UsageText(), std::regex("(-[a-zA-Z]), --"));
  // The manual page: the terms of OPTIONS, each a line of its own ("*-h*, *--help*").
  std::string terms;
  const std::string manual =
      Between(FileText(LABLOX_SOURCE_DIR "/man/lablox.1.scd"), "\n# OPTIONS", "\n# ");
  for (std::size_t at = manual.find("\n*-"); at != std::string::npos;
       at = manual.find("\n*-", at + 1)) {
    terms += manual.substr(at, manual.find('\n', at + 1) - at);
  }
  const std::set<std::string> man = OptionsIn(terms, std::regex("\\*(-[a-zA-Z])\\*"));
  // The completion: the words it offers for an option.
  const std::string offered =
      Between(FileText(LABLOX_SOURCE_DIR "/completion/lablox.bash"), "local options='", "'\n");
  const std::set<std::string> completion = OptionsIn(offered, std::regex(" (-[a-zA-Z])\\b"));

  ASSERT_GT(help.size(), 20u);
  for (const std::string& option : help) EXPECT_TRUE(Takes(option)) << option << " in --help";
  EXPECT_EQ(man, help) << "the manual page's OPTIONS against --help";
  EXPECT_EQ(completion, help) << "the completion against --help";
  for (const char* letter : {"-h", "-V"}) EXPECT_TRUE(help.contains(letter)) << letter;
}

}  // namespace
}  // namespace lablox
