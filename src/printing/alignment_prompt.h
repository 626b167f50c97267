#pragma once

#include "shell/program.h"

namespace lablox {

// "Turn Your Printer ON", the paper-out detector off, the blinking alignment message with
// F8 feeding the paper, until a key (Esc goes to the menu); then the rising tones.
void AskAlignment(Program& p);

// F8 while the alignment prompt waits: 28/216 inch of paper and a fresh printer set-up.
void FeedStep(Program& p);

}  // namespace lablox
