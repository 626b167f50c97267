// The printout's fuzz targets over their seed corpora, as normal tests: a fault the
// fuzzers once found stays found.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "printout_escp_fuzz.cpp"
#include "printout_pdf_fuzz.cpp"
#include "printout_png_fuzz.cpp"
#include "support/fuzz_corpus.h"

namespace lablox {
namespace {

struct CorpusCase {
  const char* name;
  int (*target)(const std::uint8_t*, std::size_t);
};

class PrintoutFuzzCorpus : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(PrintoutFuzzCorpus, EverySeedRunsCleanly) {
  const std::filesystem::path corpus = test::CorpusFolder(GetParam().name);
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  int seeds = 0;
  for (const test::Seed& seed : test::SeedsIn(corpus)) {
    const std::string& bytes = seed.bytes;
    EXPECT_EQ(GetParam().target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
              0)
        << seed.path;
    ++seeds;
  }
  EXPECT_GT(seeds, 0) << "no seeds in " << corpus;
}

INSTANTIATE_TEST_SUITE_P(Targets, PrintoutFuzzCorpus,
                         ::testing::Values(CorpusCase{"printout_escp", &fuzz::PrintoutEscpOneInput},
                                           CorpusCase{"printout_pdf", &fuzz::PrintoutPdfOneInput},
                                           CorpusCase{"printout_png", &fuzz::PrintoutPngOneInput}),
                         [](const ::testing::TestParamInfo<CorpusCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace lablox
