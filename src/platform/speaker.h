#pragma once

#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/steps.h"

namespace lablox {

inline constexpr double kTicksPerSecond = 18.2;

// A tone as the speaker plays it: frequency 0 is a silence (the rest of a melody note).
struct Tone {
  double frequency = 0;
  double start = 0;     // seconds on the machine's clock
  double duration = 0;  // seconds
  bool operator==(const Tone&) const = default;
};

// Where played tones go: the audio device, a recording.
class ToneSink {
 public:
  virtual ~ToneSink() = default;
  virtual void Play(const Tone& tone) = 0;
};

// The PC speaker's background tone queue of 64 entries. Tones play one after another
// while the program goes on; starting a tone on a full queue waits for room.
class Speaker {
 public:
  static constexpr std::size_t kQueueSize = 64;
  using Clock = std::function<double()>;
  using WaitUntil = std::function<void(double)>;

  Speaker(Steps& steps, Clock clock, WaitUntil wait, ToneSink& sink);

  // A tone of frequency Hz for a duration in clock ticks (fractions allowed).
  void Sound(double frequency, double ticks);

  // Plays a melody in the music notation (L n, O n, notes A-G) and returns when played.
  void Play(std::string_view melody);

  // When the last queued tone ends, and when it starts.
  double QueueEnd() const { return queue_end_; }
  double LastStart() const { return last_start_; }

 private:
  void Enqueue(double frequency, double seconds);

  Steps& steps_;
  Clock clock_;
  WaitUntil wait_;
  ToneSink& sink_;
  std::deque<double> ends_;  // end times of queued tones not yet finished
  double queue_end_ = 0;
  double last_start_ = 0;
};

// The frequency of a note letter in an octave of the melody notation.
double NoteFrequency(char letter, int octave);

}  // namespace lablox
