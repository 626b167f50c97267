// libFuzzer's entry for the target: a broken rule aborts, so the fuzzer keeps the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error = lablox::fuzz::ReturnAddressTarget(
      std::string_view(reinterpret_cast<const char*>(data), size));
  if (!error.empty()) {
    std::fprintf(stderr, "return_address: %s\n", error.c_str());
    std::abort();
  }
  return 0;
}
