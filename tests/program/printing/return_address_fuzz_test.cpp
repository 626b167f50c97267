// The return-address reader's fuzz target over its seed corpus.
#include <gtest/gtest.h>

#include "fuzz_targets.h"
#include "support/fuzz_corpus.h"

namespace lablox {
namespace {

TEST(FuzzCorpus, ReturnAddress) {
  test::RunCorpus("return_address", &fuzz::ReturnAddressTarget);
}

}  // namespace
}  // namespace lablox
