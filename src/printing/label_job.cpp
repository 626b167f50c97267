#include "printing/label_job.h"

#include <string>

#include "printing/printer_channel.h"
#include "screen/colour_numbers.h"
#include "shell/stages.h"

namespace lablox {

namespace {

constexpr std::string_view kInitialise = "\x1B\x40";               // ESC @
constexpr std::string_view kEighthInchLines = "\x1B\x30";          // ESC 0
constexpr std::string_view kEighteenthInchLines = "\x1B\x33\x0C";  // ESC 3 12

}  // namespace

void SetUpPrinter(Program& p) {
  // A failing step is dropped and the next one still goes out.
  OutputStep(p, {kInitialise}, false);
  OutputStep(p, {kEighthInchLines}, false);
  // The page length counts lines of the 1/8 inch spacing just selected.
  const std::string page_length =
      std::string("\x1B\x43") + static_cast<char>(p.s.FormLength);  // ESC C n
  OutputStep(p, {page_length}, false);
}

Next StartLabelJob(Program& p) {
  Screen& screen = p.m.screen();
  screen.Colour(kBlink + kLightRed, kBlack);
  screen.Locate(14, 33);
  // Stays up until the addressee form wipes the panel.
  screen.Print("Turn printer ON", true);
  SetUpPrinter(p);
  OutputStep(p, {kEighteenthInchLines}, false);
  OutputStep(p, {}, true);
  OutputStep(p, {}, true);
  return Next{&AddresseeForm};
}

}  // namespace lablox
