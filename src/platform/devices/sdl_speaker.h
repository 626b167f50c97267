#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/devices/tone_samples.h"
#include "platform/speaker.h"

namespace lablox {

// The speaker heard through SDL's audio device. Tones are rendered as they are queued and
// handed to the device, which plays them in the background; when nothing is queued the
// device is silent. Without an audio device (a server, CI) it stays silent and the tone
// timing, which is the machine's, is unchanged.
class SdlSpeaker : public ToneSink {
 public:
  using Clock = std::function<double()>;

  // Opens the default audio device, if there is one. Call before the terminal is taken over:
  // the audio libraries may print to standard error while they look for a device.
  explicit SdlSpeaker(Clock clock);
  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  bool HasDevice() const { return device_ != 0; }
  void Play(const Tone& tone) override;

  // Waits until the device has played everything queued (at most the given seconds).
  void Drain(double max_seconds);

 private:
  Clock clock_;
  std::uint32_t device_ = 0;
  ToneSamples samples_;
  std::vector<std::int16_t> buffer_;
};

// Sends every tone to several sinks.
class ToneFanOut : public ToneSink {
 public:
  void Add(ToneSink& sink) { sinks_.push_back(&sink); }
  void Play(const Tone& tone) override {
    for (ToneSink* s : sinks_) s->Play(tone);
  }

 private:
  std::vector<ToneSink*> sinks_;
};

}  // namespace lablox
