#pragma once

// The fuzz targets' seed corpora (and whatever the fuzzers added to them), for the tests
// that run every seed in every build: a fault the fuzzers once found stays found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace lablox::test {

// One input of a corpus.
struct Seed {
  std::filesystem::path path;
  std::string bytes;
};

// The folder of a target's corpus under fuzz/corpus.
inline std::filesystem::path CorpusFolder(const char* name) {
  return std::filesystem::path(LABLOX_FUZZ_CORPUS) / name;
}

// Every file of a corpus folder, read whole.
inline std::vector<Seed> SeedsIn(const std::filesystem::path& folder) {
  std::vector<Seed> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    seeds.push_back({entry.path(), {std::istreambuf_iterator<char>(in), {}}});
  }
  return seeds;
}

// A target that says what went wrong with an input, or nothing, over its corpus.
inline void RunCorpus(const char* name, std::string (*target)(std::string_view)) {
  const std::filesystem::path folder = CorpusFolder(name);
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  bool any = false;
  for (const Seed& seed : SeedsIn(folder)) {
    EXPECT_EQ(target(seed.bytes), "") << seed.path.filename();
    any = true;
  }
  EXPECT_TRUE(any) << "no seeds in " << folder;
}

}  // namespace lablox::test
