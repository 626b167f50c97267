#include "platform/devices/tone_samples.h"

#include <algorithm>
#include <cmath>

namespace lablox {

void ToneSamples::Restart(double at) {
  started_ = true;
  origin_ = at;
  written_ = 0;
}

double ToneSamples::EndTime() const {
  return origin_ + static_cast<double>(written_) / kRate;
}

void ToneSamples::Render(const Tone& tone, std::vector<std::int16_t>& out) {
  if (!started_) Restart(tone.start);
  // Sample positions from the absolute schedule, so rounding never adds up to drift.
  auto at = [&](double t) {
    return static_cast<std::int64_t>(std::llround((t - origin_) * kRate));
  };
  const std::int64_t begin = std::max(at(tone.start), written_);
  const std::int64_t end = at(tone.start + tone.duration);
  for (; written_ < begin; ++written_) out.push_back(0);
  const double step = tone.frequency / kRate;
  for (; written_ < end; ++written_) {
    if (tone.frequency <= 0) {
      out.push_back(0);
      continue;
    }
    out.push_back(phase_ < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude));
    phase_ += step;
    phase_ -= std::floor(phase_);
  }
}

}  // namespace lablox
