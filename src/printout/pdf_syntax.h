#pragma once

#include <string>
#include <string_view>

namespace lablox {

// Appends a number as PDF writes it: rounded to `decimals` places, without trailing zeros
// or an exponent ("12.5", "-0.333", "7").
void AppendPdfNumber(std::string& out, double value, int decimals = 3);

// Appends a code point in UTF-16BE as hex digits (a text string's <FEFF...> form).
void AppendUtf16Hex(std::string& out, char32_t code_point);

// The data compressed for a FlateDecode stream, quickly or well (libdeflate). Safe to call
// from several threads at once. Throws std::runtime_error when it cannot compress.
std::string Deflated(std::string_view data, bool quick = false);
// The same appended to `out`, which keeps what it held.
void AppendDeflated(std::string& out, std::string_view data, bool quick = false);

}  // namespace lablox
