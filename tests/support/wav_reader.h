#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lablox::test {

// A 16-bit mono WAV file as the tests read it back.
struct Wav {
  bool valid = false;
  int rate = 0;
  std::vector<std::int16_t> samples;
};
Wav ReadWav(const std::string& path);

// A run of sound in a recording: where it starts, how long it lasts, and its frequency as
// counted from the square wave's edges.
struct Sounded {
  double start;     // seconds from the first sample
  double duration;  // seconds
  double frequency;
};
// The runs of sound separated by at least min_gap seconds of silence.
std::vector<Sounded> SoundedRuns(const std::vector<std::int16_t>& samples, int rate,
                                 double min_gap = 0.001);

}  // namespace lablox::test
