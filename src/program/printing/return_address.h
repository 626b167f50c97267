#pragma once

#include <string_view>

#include "program/program.h"

namespace lablox {

inline constexpr std::string_view kMissingReturnAddressFile =
    " File RETADDRS.TXT is missing or has been changed ";

// What the file holds, for whoever has to make it.
inline constexpr std::string_view kReturnAddressFileHolds =
    "a plain text file, one line per return-address line, at most seven";

// Reads the first seven items of RETADDRS.TXT into ReturnAddress, each cut to 58
// characters; an element the file does not supply keeps its value. A missing file ends
// the program with its message, which on standard error also says where the file is looked
// for and what it holds, and gives back the address typed, one line per field.
void ReadReturnAddress(Program& p);

}  // namespace lablox
