#include "printout/pdf_syntax.h"

#include <libdeflate.h>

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
  char digits[8];
  const auto unit = [&](char* at, unsigned value) {
    for (int i = 3; i >= 0; --i, value >>= 4) at[i] = kHex[value & 0xF];
  };
  if (code_point < 0x10000) {
    unit(digits, static_cast<unsigned>(code_point));
    out.append(digits, 4);
  } else {
    const unsigned v = static_cast<unsigned>(code_point) - 0x10000;
    unit(digits, 0xD800 | v >> 10);
    unit(digits + 4, 0xDC00 | (v & 0x3FF));
    out.append(digits, 8);
  }
}

namespace {

// Page streams are written for every page, so they are packed quickly; the glyphs, fonts
// and forms are written once or seldom, so they are packed well.
constexpr int kQuickLevel = 4;
constexpr int kWellLevel = 9;

// One compressor a thread for each level: making one allocates more than a page holds.
struct Compressor {
  libdeflate_compressor* c;
  explicit Compressor(int level) : c(libdeflate_alloc_compressor(level)) {}
  ~Compressor() {
    if (c) libdeflate_free_compressor(c);
  }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;
};

}  // namespace

void AppendDeflated(std::string& out, std::string_view data, bool quick) {
  thread_local Compressor quick_one(kQuickLevel), well_one(kWellLevel);
  libdeflate_compressor* c = quick ? quick_one.c : well_one.c;
  if (!c) throw std::runtime_error("cannot compress the PDF");
  // zlib's wrapper around the deflate data, as FlateDecode wants it.
  const std::size_t at = out.size();
  out.resize(at + libdeflate_zlib_compress_bound(c, data.size()));
  const std::size_t n =
      libdeflate_zlib_compress(c, data.data(), data.size(), out.data() + at, out.size() - at);
  if (n == 0) {
    out.resize(at);
    throw std::runtime_error("cannot compress the PDF");
  }
  out.resize(at + n);
}

std::string Deflated(std::string_view data, bool quick) {
  std::string out;
  AppendDeflated(out, data, quick);
  return out;
}

}  // namespace lablox
