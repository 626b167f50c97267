#include "platform/printout/pdf_syntax.h"

#include <zlib.h>

#include <cmath>
#include <stdexcept>

namespace lablox {

void AppendPdfNumber(std::string& out, double value, int decimals) {
  long long scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  long long n = std::llround(value * static_cast<double>(scale));
  if (n < 0) {
    out += '-';
    n = -n;
  }
  out += std::to_string(n / scale);
  long long fraction = n % scale;
  if (fraction == 0) return;
  std::string digits = std::to_string(fraction);
  digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
  while (digits.back() == '0') digits.pop_back();
  out += '.';
  out += digits;
}

void AppendUtf16Hex(std::string& out, char32_t code_point) {
  constexpr char kHex[] = "0123456789ABCDEF";
  const auto unit = [&](unsigned value) {
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[value >> shift & 0xF];
  };
  if (code_point < 0x10000) {
    unit(static_cast<unsigned>(code_point));
  } else {
    const unsigned v = static_cast<unsigned>(code_point) - 0x10000;
    unit(0xD800 | v >> 10);
    unit(0xDC00 | (v & 0x3FF));
  }
}

std::string Deflated(std::string_view data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK) {
    throw std::runtime_error("cannot compress the PDF");
  }
  out.resize(size);
  return out;
}

}  // namespace lablox
