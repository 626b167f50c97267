#include "program/printing/emphasis.h"

#include "program/printing/printer_channel.h"
#include "program/printing/printer_codes.h"

namespace lablox {

void SendEmphasisCodes(Program& p) {
  OutputStep(p, {p.s.DoubleStrikeOn ? codes::kDoubleStrikeOn : codes::kDoubleStrikeOff}, false);
  OutputStep(p, {p.s.BoldOn ? codes::kBoldOn : codes::kBoldOff}, false);
}

}  // namespace lablox
