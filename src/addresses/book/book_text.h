#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lablox {

// The book file holds UTF-8, so that other programs read it; the program's texts are code
// page 437.
std::string BookTextToFile(std::string_view cp437);

// A text of the file as code page 437, cut to width characters: a character code page 437
// lacks, a control character or a byte that is not UTF-8 becomes "?", as the file may have
// been written by anything.
std::string BookTextFromFile(std::string_view utf8, std::size_t width);

// The same for a text the form cannot hold as it is, the characters code page 437 lacks
// first made their nearest letters where ICU can tell them (as --transliterate does):
// what the pick list shows, and what it and --merge-book find the entry by.
std::string BookStandIn(std::string_view utf8, std::size_t width);

}  // namespace lablox
