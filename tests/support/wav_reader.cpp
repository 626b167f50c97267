/*
 * Loads a WAV file for checking and measures the stretches of sound in its samples. ReadWav takes
 * the whole file into memory and accepts just the plain 44-byte header layout; anything else comes
 * back with valid still false. SoundedRuns needs only the samples and their rate, and walks them
 * once from start to end.
 */
#include "support/wav_reader.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace lablox::test {

namespace {
// Little-endian. The casts to unsigned bytes keep a char of 0x80 or more from sign-extending over
// the higher bytes.
std::uint32_t Get32(const std::string& s, std::size_t at) {
  return static_cast<std::uint8_t>(s[at]) | static_cast<std::uint8_t>(s[at + 1]) << 8 |
         static_cast<std::uint8_t>(s[at + 2]) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + 3])) << 24;
}
std::uint16_t Get16(const std::string& s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(s[at]) |
                                    static_cast<std::uint8_t>(s[at + 1]) << 8);
}
}  // namespace

Wav ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Wav wav;
  // The size test comes first, so that the fixed offsets after it are within the file. The three
  // numbers ask for PCM, one channel and 16 bits a sample.
  if (f.size() < 44 || f.compare(0, 4, "RIFF") != 0 || f.compare(8, 8, "WAVEfmt ") != 0 ||
      f.compare(36, 4, "data") != 0 || Get16(f, 20) != 1 || Get16(f, 22) != 1 ||
      Get16(f, 34) != 16) {
    return wav;
  }
  const std::uint32_t data = Get32(f, 40);
  // The RIFF size leaves out its own first 8 bytes: 1000 bytes of data give 1036 here and a file
  // of 1044.
  if (Get32(f, 4) != 36 + data || f.size() != 44 + data) return wav;
  wav.rate = static_cast<int>(Get32(f, 24));
  for (std::size_t i = 44; i + 1 < f.size(); i += 2) {
    wav.samples.push_back(static_cast<std::int16_t>(Get16(f, i)));
  }
  wav.valid = true;
  return wav;
}

std::vector<Sounded> SoundedRuns(const std::vector<std::int16_t>& samples, int rate,
                                 double min_gap) {
  std::vector<Sounded> runs;
  const auto gap = static_cast<std::size_t>(min_gap * rate);
  std::size_t i = 0;
  while (i < samples.size()) {
    while (i < samples.size() && samples[i] == 0) ++i;
    if (i == samples.size()) break;
    const std::size_t begin = i;
    std::size_t last = i;
    int edges = 0;
    for (; i < samples.size(); ++i) {
      if (samples[i] != 0) {
        // An edge is a change of sign between neighbouring samples, both non-zero; a step to or
        // from silence does not count.
        if (i > begin && samples[i - 1] != 0 && (samples[i] > 0) != (samples[i - 1] > 0)) ++edges;
        last = i;
      } else if (i - last > gap) {
        break;
      }
    }
    const double seconds = static_cast<double>(last + 1 - begin) / rate;
    // Two edges make one cycle: 200 edges in 0.1 s are 1000 Hz.
    runs.push_back({static_cast<double>(begin) / rate, seconds, edges / 2.0 / seconds});
  }
  return runs;
}

}  // namespace lablox::test
