// The printout's fuzz target over its seed corpus, as a normal test: a fault the fuzzer
// once found stays found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../fuzz/printout_escp_fuzz.cpp"

namespace lablox {
namespace {

TEST(PrintoutFuzzCorpus, EverySeedRunsCleanly) {
  const std::filesystem::path corpus = std::filesystem::path(LABLOX_TEST_DATA_DIR) / ".." / ".." /
                                       "fuzz" / "corpus" / "printout_escp";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(fuzz::PrintoutEscpOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                         bytes.size()),
              0)
        << entry.path();
    ++seeds;
  }
  EXPECT_GT(seeds, 0) << "no seeds in " << corpus;
}

}  // namespace
}  // namespace lablox
