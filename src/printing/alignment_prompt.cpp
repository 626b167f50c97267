#include "printing/alignment_prompt.h"

#include <string>

#include "entry/wait_key.h"
#include "keys/function_keys.h"
#include "printing/label_job.h"
#include "printing/printer_channel.h"
#include "printing/printer_codes.h"

namespace lablox {

void AskAlignment(Program& p) {
  Screen& screen = p.m.screen();
  screen.Locate(15, 31);
  screen.Foreground(20);
  screen.Print("Turn Your Printer ON", true);
  OutputStep(p, {codes::kPaperOutDetectorOff}, false);
  ArmFunctionKey(p, 8, &FeedStep);

  screen.Colour(30, InMonochromeScheme(p.s) ? 0 : 4);
  screen.Locate(15, 25);
  screen.Print("   If the labels are lined up ", true);
  screen.Locate(16, 25);
  screen.Print("     and the printer is ON    ", true);
  screen.Locate(17, 25);
  screen.Print("    Hit ANY KEY to continue   ", true);
  screen.Colour(0, 7);

  WaitKey(p);  // Esc leaves for the menu from inside
  p.m.keyboard().SetLive(8, false);

  screen.Colour(0, 7);
  for (int row = 15; row <= 17; ++row) {
    screen.Locate(row, 25);
    screen.Print(std::string(30, ' '), true);
  }
  if (p.s.SoundOn) {
    for (int frequency = 50; frequency <= 510; frequency += 20) {
      p.m.speaker().Sound(frequency, 0.125);
    }
  }
}

void FeedStep(Program& p) {
  OutputStep(p, {codes::kFeedLines2}, true);
  SetUpPrinter(p);
  OutputStep(p, {codes::kFeedLines18}, true);
  OutputStep(p, {codes::kFeedLines8}, true);
}

}  // namespace lablox
