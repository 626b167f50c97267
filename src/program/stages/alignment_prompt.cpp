#include "program/stages/alignment_prompt.h"

#include <string>

#include "program/entry/wait_key.h"
#include "program/keys/function_keys.h"
#include "program/printing/printer_channel.h"
#include "program/printing/printer_codes.h"
#include "program/screen/colour_numbers.h"
#include "program/screen/placed_text.h"
#include "program/stages/start_label_job.h"

namespace lablox {

namespace {

// The message's three lines, 30 cells each, blanked again when a key has come.
constexpr int kMessageTop = 15;
constexpr int kMessageLeft = 25;
constexpr Placed kMessage[] = {
    {kMessageTop, kMessageLeft, "   If the labels are lined up "},
    {kMessageTop + 1, kMessageLeft, "     and the printer is ON    "},
    {kMessageTop + 2, kMessageLeft, "    Hit ANY KEY to continue   "},
};

}  // namespace

void AskAlignment(Program& p) {
  Screen& screen = p.m.screen();
  screen.Locate(15, 31);
  screen.Foreground(kBlink + kRed);
  screen.Print("Turn Your Printer ON", true);
  DisablePaperOutDetector(p);
  ArmFunctionKey(p, 8, &FeedStep);

  screen.Colour(kBlink + kYellow, InMonochromeScheme(p.s) ? kBlack : kRed);
  PrintLines(screen, kMessage);
  screen.Colour(kBlack, kLightGrey);

  WaitKey(p);  // Esc leaves for the menu from inside
  p.m.keyboard().SetLive(8, false);

  screen.Colour(kBlack, kLightGrey);
  for (const Placed& line : kMessage) {
    screen.Locate(line.row, line.col);
    screen.Print(std::string(line.text.size(), ' '), true);
  }
  if (p.s.SoundOn) {
    for (int frequency = 50; frequency <= 510; frequency += 20) {
      p.m.speaker().Sound(frequency, 0.125);
    }
  }
}

void DisablePaperOutDetector(Program& p) {
  OutputStep(p, {codes::kPaperOutDetectorOff}, false);
}

void FeedStep(Program& p) {
  OutputStep(p, {codes::kFeedLines2}, true);
  SetUpPrinter(p);
  OutputStep(p, {codes::kFeedLines18}, true);
  OutputStep(p, {codes::kFeedLines8}, true);
}

}  // namespace lablox
