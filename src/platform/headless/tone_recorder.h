#pragma once

#include <vector>

#include "platform/speaker.h"

namespace lablox {

// Keeps each tone the speaker plays, with its start time.
class ToneRecorder : public ToneSink {
 public:
  void Play(const Tone& tone) override { tones_.push_back(tone); }
  const std::vector<Tone>& tones() const { return tones_; }
  void Clear() { tones_.clear(); }

 private:
  std::vector<Tone> tones_;
};

}  // namespace lablox
