// Every fuzz target over its seed corpus (and whatever the fuzzer added to it), so that
// every build runs the inputs the fuzzers found interesting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_targets.h"

namespace lablox {
namespace {

using Target = std::string (*)(std::string_view);

void RunCorpus(const char* name, Target target) {
  const std::filesystem::path folder = std::filesystem::path(LABLOX_FUZZ_CORPUS) / name;
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  bool any = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(target(input), "") << entry.path().filename();
    any = true;
  }
  EXPECT_TRUE(any) << "no seeds in " << folder;
}

TEST(FuzzCorpus, KeyDecoder) {
  RunCorpus("key_decoder", &fuzz::KeyDecoderTarget);
}

TEST(FuzzCorpus, ReturnAddress) {
  RunCorpus("return_address", &fuzz::ReturnAddressTarget);
}

}  // namespace
}  // namespace lablox
