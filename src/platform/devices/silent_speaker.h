#pragma once

#include "platform/speaker.h"

namespace lablox {

// A speaker nobody hears: the tone queue keeps its timing, nothing sounds.
class SilentSpeaker : public ToneSink {
 public:
  void Play(const Tone&) override {}
};

}  // namespace lablox
