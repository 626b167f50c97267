#include "printout/pdf_syntax.h"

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

namespace {

// One compressor a thread, reset for each stream: making one allocates and clears more
// than a label's page holds. The streams are a few kilobytes, so a small window will do.
struct Compressor {
  z_stream z{};
  bool ready = false;
  Compressor() {
    ready = deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 13, 5, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~Compressor() {
    if (ready) deflateEnd(&z);
  }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;
};

}  // namespace

std::string Deflated(std::string_view data, bool quick) {
  thread_local Compressor c;
  if (!c.ready || deflateReset(&c.z) != Z_OK ||
      deflateParams(&c.z, quick ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION, Z_DEFAULT_STRATEGY) !=
          Z_OK) {
    throw std::runtime_error("cannot compress the PDF");
  }
  std::string out(deflateBound(&c.z, static_cast<uLong>(data.size())), '\0');
  c.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  c.z.avail_in = static_cast<uInt>(data.size());
  c.z.next_out = reinterpret_cast<Bytef*>(out.data());
  c.z.avail_out = static_cast<uInt>(out.size());
  if (deflate(&c.z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("cannot compress the PDF");
  out.resize(c.z.total_out);
  return out;
}

}  // namespace lablox
