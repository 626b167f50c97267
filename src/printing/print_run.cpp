#include "printing/print_run.h"

#include "keys/function_keys.h"
#include "printing/label_layout.h"
#include "printing/printer_channel.h"
#include "printing/printer_codes.h"
#include "screen/colour_numbers.h"

namespace lablox {

namespace {

void ShowRunStopped(Program& p) {
  Screen& screen = p.m.screen();
  screen.Locate(18, 26);
  screen.Colour(kYellow, kRed);
  screen.Print(" Printing Operation Terminated ", true);
  if (p.s.SoundOn) SpareKeyTune(p);
  p.m.WaitSeconds(2);
}

}  // namespace

bool EndLabel(Program& p) {
  OutputStep(p, {codes::kFormFeed}, true);
  // Only a key read here counts: keys pressed during a label are taken one per label.
  const std::optional<Key> key = p.m.InKey();
  return key && !key->IsExtended() && key->ch == kEscChar;
}

bool PrintLabels(Program& p) {
  while (p.s.LabelQuantity > p.s.LabelsPrinted) {
    SendLabel(p);
    if (EndLabel(p)) {
      ShowRunStopped(p);
      return false;
    }
    ++p.s.LabelsPrinted;
  }
  return true;
}

}  // namespace lablox
