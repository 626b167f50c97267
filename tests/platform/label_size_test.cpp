// The table of label sizes: each size's token names it, and the messages list the tokens.
#include "platform/label_size.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lablox {
namespace {

TEST(LabelSizes, EachTokenNamesItsRowAndNothingElseNamesOne) {
  std::set<std::string_view> tokens;
  int number = 0;
  for (const LabelSizeRow& row : kLabelSizes) {
    // Numbered as the menu's items are, from 1 and in order.
    EXPECT_EQ(row.number, ++number) << row.token;
    EXPECT_EQ(LabelSizeNamed(row.token), row.number) << row.token;
    EXPECT_EQ(&LabelSizeOf(row.number), &row) << row.token;
    EXPECT_TRUE(tokens.insert(row.token).second) << "twice: " << row.token;
  }
  for (std::string_view other : {"", "4x3", "4X2", "4x2 ", "3.5x1.0", "1"}) {
    EXPECT_EQ(LabelSizeNamed(other), std::nullopt) << "'" << other << "'";
  }
}

TEST(LabelSizes, MessagesListTheTokensInTheMenusOrder) {
  EXPECT_EQ(LabelSizeTokens(), "4x2, 4x1.5 or 3.5x1");
}

TEST(LabelSizes, ANumberOutsideTheTableIsTakenAsTheDoubleLabel) {
  // As the label routines take any size that is neither of the single labels.
  for (int number : {0, 4, -1}) EXPECT_EQ(LabelSizeOf(number).kind, "3.5 x 1.0 double");
}

TEST(LabelSizes, TheMenuItemsFitTheMenuBox) {
  // The box is 29 columns inside; a longer item would be cut short.
  for (const LabelSizeRow& row : kLabelSizes) EXPECT_LE(row.menu_text.size(), 29u) << row.token;
}

}  // namespace
}  // namespace lablox
