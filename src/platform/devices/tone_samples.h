#pragma once

#include <cstdint>
#include <vector>

#include "platform/speaker.h"

namespace lablox {

// Turns the speaker's tones into samples: the PC speaker's square wave at each tone's
// frequency, placed on the tones' own schedule, silence where nothing sounds. The phase
// runs on from tone to tone, so back-to-back tones join without a click.
class ToneSamples {
 public:
  static constexpr int kRate = 44100;
  static constexpr std::int16_t kAmplitude = 6000;  // modest: about a fifth of full scale

  // Appends the samples from the end of the previous tone to the end of this one.
  void Render(const Tone& tone, std::vector<std::int16_t>& out);

  // Starts the timeline again at a moment: the silence before it is not rendered.
  void Restart(double at);

  bool Started() const { return started_; }
  // The machine time at which the samples rendered so far end.
  double EndTime() const;

 private:
  bool started_ = false;
  double origin_ = 0;         // machine time of sample 0
  std::int64_t written_ = 0;  // samples rendered since the origin
  double phase_ = 0;          // in periods, fraction kept
};

}  // namespace lablox
