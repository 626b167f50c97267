// The result of parsing or checking outside input: the value, or the message, never both.
#include "platform/result.h"

#include <gtest/gtest.h>

#include <string>

namespace lablox::test {
namespace {

Result<int> Digit(char c) {
  if (c < '0' || c > '9') return Refused(std::string("'") + c + "' is not a digit");
  return c - '0';
}

TEST(Result, HoldsTheValueOrTheMessage) {
  const Result<int> seven = Digit('7');
  ASSERT_TRUE(seven);
  EXPECT_EQ(*seven, 7);
  EXPECT_EQ(seven.error(), "");
  const Result<int> bad = Digit('x');
  EXPECT_FALSE(bad);
  EXPECT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error(), "'x' is not a digit");
  EXPECT_EQ(Result<int>(Digit('x')).ok(), std::nullopt);
  EXPECT_EQ(Result<int>(Digit('3')).ok(), 3);
}

// A string value is a value, however it reads; only a Refusal is a message.
TEST(Result, AStringValueIsNotTakenForAMessage) {
  const Result<std::string> empty = std::string();
  EXPECT_TRUE(empty);
  EXPECT_EQ(*empty, "");
  const Result<std::string> refused = Refused("");
  EXPECT_FALSE(refused);
  Result<std::string> text = std::string("labels");
  text->append(".prn");
  EXPECT_EQ(text.value(), "labels.prn");
}

TEST(Result, ACheckWithNothingToGiveBackPassesOrSaysWhy) {
  const Result<void> passed;
  EXPECT_TRUE(passed);
  EXPECT_EQ(passed.error(), "");
  const Result<void> failed = Refused("no host name");
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.error(), "no host name");
}

}  // namespace
}  // namespace lablox::test
