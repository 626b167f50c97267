// The key decoder's fuzz target over its seed corpus.
#include <gtest/gtest.h>

#include "fuzz_targets.h"
#include "support/fuzz_corpus.h"

namespace lablox {
namespace {

TEST(FuzzCorpus, KeyDecoder) {
  test::RunCorpus("key_decoder", &fuzz::KeyDecoderTarget);
}

}  // namespace
}  // namespace lablox
