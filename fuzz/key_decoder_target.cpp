#include <string>
#include <vector>

#include "fuzz_targets.h"
#include "platform/deadline.h"
#include "platform/terminal/key_decoder.h"

namespace lablox::fuzz {

namespace {

std::string Show(const std::vector<Key>& keys) {
  std::string out;
  for (Key k : keys)
    out += k.IsExtended() ? "[0;" + std::to_string(k.scan) + "]" : "[" + std::to_string(k.ch) + "]";
  return out;
}

// All of the bytes at one moment, then the delay run out.
std::vector<Key> AtOnce(std::string_view bytes, bool byte_by_byte) {
  KeyDecoder decoder(30);
  if (byte_by_byte) {
    for (char c : bytes) decoder.Feed(std::string_view(&c, 1), 0);
  } else {
    decoder.Feed(bytes, 0);
  }
  decoder.Expire(1);
  std::vector<Key> keys;
  decoder.Take(keys);
  return keys;
}

}  // namespace

std::string KeyDecoderTarget(std::string_view input) {
  if (input.empty()) return {};
  // The first byte sets the pieces' length; each piece comes 0-15 ms after the last, as
  // the piece's first byte says, so some waits outlast the escape delay.
  const std::size_t piece = 1 + static_cast<unsigned char>(input[0]) % 16;
  std::string_view bytes = input.substr(1);
  KeyDecoder decoder(10);
  std::vector<Key> keys;
  double now = 0;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    std::string_view part = bytes.substr(at, piece);
    now += (static_cast<unsigned char>(part[0]) % 16) / 1000.0;
    decoder.Expire(now);
    decoder.Feed(part, now);
    if (decoder.Deadline() != kForever && decoder.Deadline() < now) {
      return "a deadline in the past";
    }
    decoder.Take(keys);
  }
  decoder.Expire(now + 1);
  decoder.Take(keys);
  if (decoder.Deadline() != kForever) return "bytes still held once the delay ran out";
  for (Key k : keys) {
    if (k == Key{}) return "a key with neither character nor scan code";
  }
  if (keys.size() > bytes.size()) return "more keys than bytes";
  // Where the bytes come in pieces at the same moment must not change the keys.
  std::vector<Key> whole = AtOnce(bytes, false);
  std::vector<Key> single = AtOnce(bytes, true);
  if (whole != single) return "byte by byte " + Show(single) + " but at once " + Show(whole);
  return {};
}

}  // namespace lablox::fuzz
