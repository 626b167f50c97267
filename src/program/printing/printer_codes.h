#pragma once

#include <string_view>

namespace lablox::codes {

// The Epson control sequences of the label stream. Literals are split after "\x1B" so
// that the letter or digit that follows is not read as more hex digits.
// clang-format off
inline constexpr std::string_view kInitialise          = "\x1B" "@";
inline constexpr std::string_view kEighthInchLines     = "\x1B" "0";
inline constexpr std::string_view kPageLength          = "\x1B" "C";     // n lines follow
inline constexpr std::string_view kEighteenthInchLines = "\x1B" "3" "\x0C";  // 12/216 inch
inline constexpr std::string_view kFeedLines2          = "\x1B" "3" "\x02";  // 2/216 inch
inline constexpr std::string_view kFeedLines18         = "\x1B" "3" "\x12";  // 18/216 inch
inline constexpr std::string_view kFeedLines8          = "\x1B" "3" "\x08";  // 8/216 inch
inline constexpr std::string_view kSuperscript         = "\x1B" "S0";
inline constexpr std::string_view kCancelSuperscript   = "\x1B" "T";
inline constexpr std::string_view kCondensed           = "\x0F";
inline constexpr std::string_view kDoubleWidthLine     = "\x0E";
inline constexpr std::string_view kFormFeed            = "\x0C";
inline constexpr std::string_view kPaperOutDetectorOff = "\x1B" "8";
inline constexpr std::string_view kDoubleStrikeOn      = "\x1B" "G";
inline constexpr std::string_view kDoubleStrikeOff     = "\x1B" "H";
inline constexpr std::string_view kBoldOn              = "\x1B" "E";
inline constexpr std::string_view kBoldOff             = "\x1B" "F";
// clang-format on

}  // namespace lablox::codes
