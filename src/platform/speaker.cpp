#include "platform/speaker.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace lablox {

Speaker::Speaker(Steps& steps, Clock clock, WaitUntil wait, ToneSink& sink)
    : steps_(steps), clock_(std::move(clock)), wait_(std::move(wait)), sink_(sink) {}

double NoteFrequency(char letter, int octave) {
  // Semitones from C within an octave; A of octave 3 is 880 Hz.
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const int index = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  const int from_a3 = (octave - 3) * 12 + kSemitone[index] - 9;
  return 880.0 * std::pow(2.0, from_a3 / 12.0);
}

void Speaker::Enqueue(double frequency, double seconds) {
  // Room in the queue: tones that have finished leave it; on a full queue, wait.
  auto drop_finished = [&] {
    const double now = clock_();
    while (!ends_.empty() && ends_.front() <= now) ends_.pop_front();
  };
  drop_finished();
  while (ends_.size() >= kQueueSize) {
    wait_(ends_.front());
    drop_finished();
  }
  steps_.Run([&] {
    const double start = std::max(clock_(), queue_end_);
    last_start_ = start;
    queue_end_ = start + seconds;
    ends_.push_back(queue_end_);
    sink_.Play(Tone{frequency, start, seconds});
  });
}

void Speaker::Sound(double frequency, double ticks) {
  Enqueue(frequency, ticks / kTicksPerSecond);
}

void Speaker::Play(std::string_view melody) {
  int length = 4;
  int octave = 4;
  auto number = [&](std::size_t& i, int fallback) {
    int n = 0;
    bool any = false;
    while (i < melody.size() && std::isdigit(static_cast<unsigned char>(melody[i]))) {
      n = n * 10 + (melody[i++] - '0');
      any = true;
    }
    return any ? n : fallback;
  };
  for (std::size_t i = 0; i < melody.size();) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(melody[i++])));
    if (c == 'L') {
      length = std::clamp(number(i, length), 1, 64);
    } else if (c == 'O') {
      octave = std::clamp(number(i, octave), 0, 6);
    } else if (c >= 'A' && c <= 'G') {
      // Tempo 120: a whole note lasts 2 seconds; a note sounds for 7/8 of its length.
      const double seconds = 2.0 / length;
      Enqueue(NoteFrequency(c, octave), seconds * 7 / 8);
      Enqueue(0, seconds / 8);
    }
  }
  wait_(queue_end_);
}

}  // namespace lablox
