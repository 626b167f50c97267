/*
 * Checks the sound that reaches a WAV file and SDL's audio device by reading the samples back.
 * Recordings are made in an inner block, so the sink is destroyed before ReadWav opens the file;
 * SoundedRuns then yields the sounding stretches, whose pitch, length and start are compared with
 * the expected ones. Other cases cover a process killed before its sink is destroyed, paths the
 * sink refuses, and a sample-for-sample comparison of device and recording.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/devices/sdl_speaker.h"
#include "platform/devices/wav_file.h"
#include "platform/headless/capture_printer.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "platform/monotonic.h"
#include "support/temp_folder.h"
#include "support/wav_reader.h"

namespace lablox::test {
namespace {

// A machine on the virtual clock whose speaker records to a WAV file.
struct Recording {
  // m is built from the other members, so it must stay declared last: it is then constructed after
  // them and destroyed before them.
  explicit Recording(const std::string& path) : wav(path) {}
  HeadlessBackend backend;
  CapturePrinter printer;
  WavFileSink wav;
  Machine m{MachineParts{backend, printer, wav, ".", "", 1}};
};

struct Expected {
  double frequency;
  double seconds;
};

// A spacing of zero or less skips the check of the starts. The size assertion leaves only this
// function, but it keeps the loop from indexing past the end of expected.
void ExpectRuns(const std::vector<Sounded>& runs, const std::vector<Expected>& expected,
                double spacing) {
  ASSERT_EQ(runs.size(), expected.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // One sample's worth of rounding at each end, one period's worth of edge counting.
    EXPECT_NEAR(runs[i].duration, expected[i].seconds, 2.0 / 44100) << i;
    // One miscounted period fits in the 2 percent: 523.25 Hz over 0.109375 s is about 57 periods,
    // so one is about 1.75 percent.
    EXPECT_NEAR(runs[i].frequency, expected[i].frequency, expected[i].frequency * 0.02) << i;
    if (spacing > 0) {
      // Measured from the start of the file, so rounding may not add up from note to note: the
      // eighth L32 note is due at 7 * 0.0625 = 0.4375 s.
      EXPECT_NEAR(runs[i].start, spacing * static_cast<double>(i), 2.0 / 44100);
    }
  }
}

TEST(SoundFile, MelodiesSoundSevenEighthsAtTheirPitchAndTempo) {
  struct Case {
    const char* melody;
    std::vector<Expected> notes;
    // A note's full length, silence included: L16 gives 0.125 s, of which 7/8 = 0.109375 s sounds.
    double note_seconds;
  } cases[] = {
      {"L16O3EC", {{659.26, 0.125 * 7 / 8}, {523.25, 0.125 * 7 / 8}}, 0.125},
      {"L32DADADADA",
       {{1174.66, 0.0546875},
        {1760, 0.0546875},
        {1174.66, 0.0546875},
        {1760, 0.0546875},
        {1174.66, 0.0546875},
        {1760, 0.0546875},
        {1174.66, 0.0546875},
        {1760, 0.0546875}},
       0.0625},
  };
  for (const Case& c : cases) {
    TempFolder dir("wav");
    const std::string path = (dir / "tune.wav").string();
    {
      Recording r(path);
      r.m.speaker().Play(c.melody);
    }
    const Wav wav = ReadWav(path);
    ASSERT_TRUE(wav.valid) << c.melody;
    EXPECT_EQ(wav.rate, 44100);
    ExpectRuns(SoundedRuns(wav.samples, wav.rate), c.notes, c.note_seconds);
    // Silences included: the last eighth of the last note is in the file.
    EXPECT_NEAR(static_cast<double>(wav.samples.size()) / wav.rate,
                c.note_seconds * static_cast<double>(c.notes.size()), 2.0 / 44100);
  }
}

TEST(SoundFile, BackToBackTonesJoinAndSilencesBetweenThemAreKept) {
  TempFolder dir("wav");
  const std::string path = (dir / "tones.wav").string();
  {
    Recording r(path);
    // Durations are in ticks of 1/18.2 s: 0.45 + 0.65 = 1.1 ticks is about 0.06 s, long over when
    // the one-second wait ends.
    r.m.speaker().Sound(40, 0.45);
    r.m.speaker().Sound(50, 0.65);
    r.m.WaitSeconds(1.0);  // the queue runs dry; a silence follows
    r.m.speaker().Sound(7500, 0.235);
  }
  const Wav wav = ReadWav(path);
  ASSERT_TRUE(wav.valid);
  const auto runs = SoundedRuns(wav.samples, wav.rate);
  ASSERT_EQ(runs.size(), 2u);  // 40 and 50 Hz in one run: no gap between them
  EXPECT_NEAR(runs[0].duration, (0.45 + 0.65) / 18.2, 2.0 / 44100);
  EXPECT_NEAR(runs[1].start, 1.0, 2.0 / 44100);
  EXPECT_NEAR(runs[1].duration, 0.235 / 18.2, 2.0 / 44100);
  EXPECT_NEAR(runs[1].frequency, 7500, 7500 * 0.03);
}

TEST(SoundFile, IsValidAfterEveryToneEvenIfTheProgramIsKilled) {
  TempFolder dir("wav");
  const std::string path = (dir / "killed.wav").string();
  // SIGKILL runs no destructors and flushes no stdio buffers, so the file holds only what had been
  // handed to the system when Play returned.
  const pid_t child = ::fork();
  if (child == 0) {
    Recording r(path);
    r.m.speaker().Play("L16O3EC");
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  const Wav wav = ReadWav(path);
  ASSERT_TRUE(wav.valid);
  EXPECT_EQ(SoundedRuns(wav.samples, wav.rate).size(), 2u);
}

TEST(SoundFile, AFileThatCannotBeWrittenIsAClearError) {
  EXPECT_THROW(WavFileSink("/nonexistent-folder/x.wav"), std::runtime_error);
}

TEST(SoundFile, OnlyAnOrdinaryFileIsTaken) {
  TempFolder dir("wav_kinds");
  // A FIFO nobody reads would hold up the start for good; a device is no recording.
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/null"), dir.path().string()}) {
    SCOPED_TRACE(path);
    try {
      WavFileSink sink(path);
      // Recorded without ending the loop, so the remaining paths are still tried.
      ADD_FAILURE() << "taken";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
  // An existing ordinary file is emptied and recorded into.
  const std::string old = (dir / "old.wav").string();
  dir.Write("old.wav", std::string(5000, 'x'));
  { WavFileSink sink(old); }
  // 44 bytes is a plain WAV header with no samples, so none of the 5000 old bytes remain.
  EXPECT_EQ(std::filesystem::file_size(old), 44u);
  EXPECT_TRUE(ReadWav(old).valid);
}

// The real audio path, through SDL's "disk" driver, which writes what the device plays.
TEST(AudioDevice, PlaysTheSameSamplesAsTheRecording) {
  TempFolder dir("sdl");
  const std::string disk = (dir / "device.raw").string();
  const std::string path = (dir / "same.wav").string();
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", disk.c_str(), 1);
  {
    // The melody's tones as the speaker schedules them, on the real clock.
    SdlSpeaker device(&MonotonicSeconds);
    // SDL reads the driver variables when its audio starts, so they have to be set before device
    // is built.
    ASSERT_TRUE(device.HasDevice());
    WavFileSink wav(path);
    ToneFanOut both;
    both.Add(device);
    both.Add(wav);
    Steps steps;
    Speaker speaker(
        steps, [] { return MonotonicSeconds(); },
        [](double until) {
          const double left = until - MonotonicSeconds();
          if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
        },
        both);
    speaker.Play("L16O3EC");
    // Must come before the block ends and destroys device, or tones still queued could be missing
    // from the disk file.
    device.Drain(2.0);
  }
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILE");
  std::ifstream in(disk, std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> played(raw.size() / 2);
  std::memcpy(played.data(), raw.data(), played.size() * 2);
  // Strips the silence at both ends, where device and recording may differ, but keeps zeros
  // inside: {0, 5, 0, 7, 0} becomes {5, 0, 7}. All zeros give an empty vector.
  auto trim = [](std::vector<std::int16_t> s) {
    while (!s.empty() && s.back() == 0) s.pop_back();
    std::size_t first = 0;
    while (first < s.size() && s[first] == 0) ++first;
    return std::vector<std::int16_t>(s.begin() + static_cast<long>(first), s.end());
  };
  const Wav wav = ReadWav(path);
  ASSERT_TRUE(wav.valid);
  const auto expected = trim(wav.samples);
  // Two empty vectors would compare equal, so a silent recording has to fail here.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(trim(played), expected);
}

}  // namespace
}  // namespace lablox::test
