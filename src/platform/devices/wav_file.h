#pragma once

#include <string>
#include <vector>

#include "platform/devices/tone_samples.h"
#include "platform/speaker.h"

namespace lablox {

// Records everything the speaker plays, silences included, as a 16-bit mono WAV file. The
// header is brought up to date after every tone, so the file is complete and valid however
// the program ends.
class WavFileSink : public ToneSink {
 public:
  // Throws std::runtime_error when the file cannot be created.
  explicit WavFileSink(const std::string& path);
  ~WavFileSink() override;
  WavFileSink(const WavFileSink&) = delete;
  WavFileSink& operator=(const WavFileSink&) = delete;

  void Play(const Tone& tone) override;

 private:
  void WriteHeader();

  int fd_ = -1;
  std::uint32_t data_bytes_ = 0;
  bool failed_ = false;
  ToneSamples samples_;
  std::vector<std::int16_t> buffer_;
};

}  // namespace lablox
