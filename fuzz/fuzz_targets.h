#pragma once

#include <string>
#include <string_view>

namespace lablox::fuzz {

// Each target runs one input and checks what must hold for every input; it returns what
// went wrong, or an empty string. libFuzzer runs them under the sanitizers, and the tests
// run them over the seed corpus.

// The key decoder: bytes in pieces and at times the input itself chooses.
std::string KeyDecoderTarget(std::string_view input);

// The reader of the return-address file: its items, in pieces of a size the input chooses.
std::string ReturnAddressTarget(std::string_view input);

}  // namespace lablox::fuzz
