#include "platform/devices/sdl_speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace lablox {

namespace {

// Keeps standard error quiet while it lives: audio back ends report missing devices there.
class QuietStderr {
 public:
  QuietStderr() {
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

SdlSpeaker::SdlSpeaker(Clock clock) : clock_(std::move(clock)) {
  // The terminal machine handles the signals itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = ToneSamples::kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // short enough that a tone starts when it is due
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

SdlSpeaker::~SdlSpeaker() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlSpeaker::Play(const Tone& tone) {
  if (device_ == 0) return;
  // When the device has run dry, the schedule starts again now: the silence in between has
  // already passed in real time.
  const double now = clock_();
  if (SDL_GetQueuedAudioSize(device_) == 0 && (!samples_.Started() || samples_.EndTime() < now)) {
    samples_.Restart(std::min(now, tone.start));
  }
  buffer_.clear();
  samples_.Render(tone, buffer_);
  if (!buffer_.empty()) {
    SDL_QueueAudio(device_, buffer_.data(),
                   static_cast<std::uint32_t>(buffer_.size() * sizeof(std::int16_t)));
  }
}

void SdlSpeaker::Drain(double max_seconds) {
  if (device_ == 0) return;
  const double until = clock_() + max_seconds;
  while (SDL_GetQueuedAudioSize(device_) > 0 && clock_() < until) SDL_Delay(10);
  // The device keeps a buffer of its own after the queue is empty.
  SDL_Delay(static_cast<std::uint32_t>(1000 * 1024 / ToneSamples::kRate) + 20);
}

}  // namespace lablox
