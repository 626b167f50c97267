#pragma once

#include <string_view>

#include "shell/program.h"

namespace lablox {

inline constexpr std::string_view kMissingReturnAddressFile =
    " File RETADDRS.TXT is missing or has been changed ";

// Reads the first seven items of RETADDRS.TXT into ReturnAddress, each cut to 58
// characters; an element the file does not supply keeps its value. A missing file ends
// the program with its message.
void ReadReturnAddress(Program& p);

}  // namespace lablox
