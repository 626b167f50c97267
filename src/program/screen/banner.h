#pragma once

#include <array>
#include <string>

namespace lablox {

// The maker's word in block letters seven half-rows high: four text rows of 31 cells made
// of blanks, full blocks and upper and lower half blocks.
inline constexpr int kBannerWidth = 31;
std::array<std::string, 4> BannerRows();

// The line under the banner: eight blanks, the maker's home town, blanks to 31 cells.
std::string TownLine();

}  // namespace lablox
