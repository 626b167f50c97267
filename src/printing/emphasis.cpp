#include "printing/emphasis.h"

namespace lablox {

// Not built yet.
void SendEmphasisCodes(Program&) {}
void ToggleBold(Program&) {}
void ToggleDoubleStrike(Program&) {}

}  // namespace lablox
