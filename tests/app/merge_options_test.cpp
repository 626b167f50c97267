// The options of a list run: --merge and those that go with it.
#include <gtest/gtest.h>

#include "app/options.h"

namespace lablox {
namespace {

TEST(MergeOptions, TakeTheListAndHowToPrintIt) {
  const Result<Options> o = ParseOptions({"--merge", "-", "--size=3.5x1", "--quantity", "12",
                                          "--bold", "--single-strike", "--skip-bad", "/R"});
  EXPECT_EQ(o.error(), "");
  EXPECT_EQ(o->merge, "-");
  EXPECT_EQ(o->merge_size, 3);
  EXPECT_EQ(o->merge_quantity, 12);
  EXPECT_TRUE(o->merge_bold);
  EXPECT_TRUE(o->merge_single_strike);
  EXPECT_TRUE(o->merge_skip_bad);
  EXPECT_EQ(o->command_tail, "/R");
  const Result<Options> plain = ParseOptions({"--merge", "list.csv"});
  EXPECT_EQ(plain->merge_size, 1);
  EXPECT_EQ(plain->merge_quantity, 1);
  EXPECT_FALSE(plain->merge_bold || plain->merge_single_strike || plain->merge_skip_bad);
  EXPECT_EQ(ParseOptions({"--merge", "a", "--size", "4x1.5"})->merge_size, 2);
  EXPECT_EQ(ParseOptions({"--size", "4x2", "--merge", "a"})->merge_size, 1);
}

TEST(MergeOptions, RefuseBadValuesAndOptionsWithoutAList) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--merge"}, "option --merge needs a list: a CSV or vCard file, or - for standard input"},
      {{"--merge", "a", "--size", "4x3"}, "option --size needs 4x2, 4x1.5 or 3.5x1, not '4x3'"},
      {{"--merge", "a", "--quantity", "0"},
       "option --quantity needs a number of labels from 1 to 99, not '0'"},
      {{"--merge", "a", "--quantity=100"},
       "option --quantity needs a number of labels from 1 to 99, not '100'"},
      {{"--merge", "a", "--quantity", "3x"},
       "option --quantity needs a number of labels from 1 to 99, not '3x'"},
      {{"--merge", "a", "--bold=yes"}, "option --bold takes no value"},
      {{"--quantity", "3"}, "option --quantity goes with --merge or --merge-book"},
      {{"--skip-bad", "--bold"}, "option --bold goes with --merge or --merge-book"},
      {{"--skip-bad"}, "option --skip-bad goes with --merge or --import"},
  };
  for (const auto& [args, error] : cases) EXPECT_EQ(ParseOptions(args).error(), error);
}

TEST(MergeOptions, MergeBookTakesItsTextOnlyWhenItIsNotAnOptionOrTheSwitch) {
  const struct {
    std::vector<std::string> args;
    std::string text;
    std::string tail;
  } cases[] = {
      {{"--merge-book"}, "", ""},
      {{"--merge-book", "Love"}, "Love", ""},
      {{"--merge-book=Love"}, "Love", ""},
      {{"--merge-book="}, "", ""},
      {{"--merge-book", "Ada Lovelace", "/R"}, "Ada Lovelace", "/R"},
      {{"--merge-book", "/R"}, "", "/R"},
      {{"--merge-book", "--size", "4x1.5"}, "", ""},
      {{"--merge-book=-dash-", "--bold"}, "-dash-", ""},
      {{"--merge-book", "--", "Love"}, "", "Love"},
  };
  for (const auto& c : cases) {
    const Result<Options> o = ParseOptions(c.args);
    EXPECT_EQ(o.error(), "") << c.args[0];
    EXPECT_TRUE(o->merge_book) << c.args.back();
    EXPECT_EQ(o->merge_book_text, c.text) << c.args.back();
    EXPECT_EQ(o->command_tail, c.tail) << c.args.back();
  }
  const Result<Options> printed = ParseOptions({"--merge-book", "--size", "4x1.5", "--quantity=2"});
  EXPECT_EQ(printed->merge_size, 2);
  EXPECT_EQ(printed->merge_quantity, 2);
}

TEST(MergeOptions, ImportTakesAListAndTheOptionsThatCheckIt) {
  const Result<Options> o =
      ParseOptions({"--import", "list.csv", "--skip-bad", "--address-book", "b.db"});
  EXPECT_EQ(o.error(), "");
  EXPECT_EQ(o->import, "list.csv");
  EXPECT_TRUE(o->merge_skip_bad);
  EXPECT_EQ(o->address_book, "b.db");
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--import"}, "option --import needs a list: a CSV or vCard file, or - for standard input"},
      {{"--import", "a", "--size", "4x2"}, "option --size goes with --merge or --merge-book"},
      {{"--import", "a", "--quantity", "2"}, "option --quantity goes with --merge or --merge-book"},
      {{"--merge-book", "--skip-bad"}, "option --skip-bad goes with --merge or --import"},
      {{"--import", "a", "--no-address-book"},
       "option --import needs the address book: not with --no-address-book"},
      {{"--no-address-book", "--merge-book", "Ann"},
       "option --merge-book needs the address book: not with --no-address-book"},
      {{"--import", "a", "--merge", "b"},
       "options --merge, --merge-book and --import cannot be given together"},
      {{"--merge-book", "--merge", "b"},
       "options --merge, --merge-book and --import cannot be given together"},
  };
  for (const auto& [args, error] : cases) EXPECT_EQ(ParseOptions(args).error(), error);
}

}  // namespace
}  // namespace lablox
