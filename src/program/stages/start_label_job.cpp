#include "program/stages/start_label_job.h"

#include <string>

#include "program/printing/printer_channel.h"
#include "program/printing/printer_codes.h"
#include "program/screen/colour_numbers.h"
#include "program/stages.h"

namespace lablox {

void SetUpPrinter(Program& p) {
  // A failing step is dropped and the next one still goes out.
  OutputStep(p, {codes::kInitialise}, false);
  OutputStep(p, {codes::kEighthInchLines}, false);
  // The page length counts lines of the 1/8 inch spacing just selected.
  const std::string page_length =
      std::string(codes::kPageLength) + static_cast<char>(p.s.FormLength);
  OutputStep(p, {page_length}, false);
}

void ResetPrinter(Program& p) {
  OutputStep(p, {codes::kInitialise}, false);
}

Next StartLabelJob(Program& p) {
  Screen& screen = p.m.screen();
  screen.Colour(kBlink + kLightRed, kBlack);
  screen.Locate(14, 33);
  // Stays up until the addressee form wipes the panel.
  screen.Print("Turn printer ON", true);
  SetUpPrinter(p);
  OutputStep(p, {codes::kEighteenthInchLines}, false);
  OutputStep(p, {}, true);
  OutputStep(p, {}, true);
  return Next{&AddresseeForm};
}

}  // namespace lablox
