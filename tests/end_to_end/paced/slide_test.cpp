// The closing credits' slide on a real terminal: its 61 tones recorded back to back, the
// slide as long as they are, and the terminal shown its progress frame by frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/pty_session.h"
#include "support/temp_folder.h"
#include "support/wav_reader.h"

namespace lablox::test {
namespace {

namespace fs = std::filesystem;

TEST(EndToEndSlide, TheCreditsSlideGoesAtThePaceOfItsTones) {
#if defined(__SANITIZE_ADDRESS__)
  // Each step waits for the tone before it, a few milliseconds: a program slowed several
  // times over by the sanitizers' checks falls behind its tones.
  GTEST_SKIP() << "the pace is heard only in a build without the sanitizers";
#endif
  TempFolder folder{"e2e_slide"};
  PtySession s({.program = LABLOX_BINARY,
                .args = {"--no-sound", "--sound-file", "out.wav", "--printer", "out.prn"},
                .folder = folder.path().string()});
  ASSERT_TRUE(s.WaitForText(23, 31, "Press F10 to Quit"));
  // Frames while the panel slides out: the reads that come with the Esc message shown and
  // the panel still green, before the wipe that follows the slide paints it grey.
  int frames = 0;
  s.OnRead([&](const PtySession& t, std::size_t) {
    const PtySession::CellLook corner = t.Look(3, 11);
    const bool green = corner.bg[0] == 0 && corner.bg[1] == 0xAA && corner.bg[2] == 0;
    if (t.Text(23, 27, 25) == "   Escape was pressed    " && green) ++frames;
  });
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForText(23, 27, " PRESS any key to go to DOS ", 30));
  s.Send(" ");
  ASSERT_EQ(s.Wait(15), 0);
  EXPECT_GE(frames, 20);

  const Wav wav = ReadWav((folder.path() / "out.wav").string());
  ASSERT_TRUE(wav.valid);
  const std::vector<Sounded> runs = SoundedRuns(wav.samples, wav.rate);
  ASSERT_FALSE(runs.empty());
  // The first sound is the slide's: one run, its 61 tones with no gap, 61 x 0.125 ticks.
  const double slide = 61 * 0.125 / 18.2;
  EXPECT_NEAR(runs[0].duration, slide, slide * 0.05);
}

}  // namespace
}  // namespace lablox::test
