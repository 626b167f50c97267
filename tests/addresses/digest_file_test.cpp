// The digests of a list's check kept in a temporary file: given back in order, across the
// pieces it is written and read in, as often as asked.
#include "addresses/digest_file.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace lablox {
namespace {

TEST(DigestFile, GivesBackEveryDigestInOrderEachTime) {
  DigestFile digests("list.csv");
  // More than one piece, and not a whole number of them.
  constexpr std::uint64_t kCount = 3 * 4096 + 17;
  for (std::uint64_t i = 0; i < kCount; ++i) digests.Add(i * 0x9E3779B97F4A7C15ULL);
  for (int reading = 0; reading < 2; ++reading) {
    digests.Rewind();
    std::uint64_t digest = 0;
    std::uint64_t read = 0;
    while (digests.Next(digest)) {
      ASSERT_EQ(digest, read * 0x9E3779B97F4A7C15ULL) << "digest " << read;
      ++read;
    }
    EXPECT_EQ(read, kCount);
  }
  DigestFile none("empty.csv");
  std::uint64_t digest = 0;
  EXPECT_FALSE(none.Next(digest));
}

}  // namespace
}  // namespace lablox
