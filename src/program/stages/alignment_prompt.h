#pragma once

#include "program/program.h"

namespace lablox {

// "Turn Your Printer ON", the paper-out detector off, the blinking alignment message with
// F8 feeding the paper, until a key (Esc goes to the menu); then the rising tones.
void AskAlignment(Program& p);

// ESC 8: the labels' backing must not count as the paper running out. Sent before every
// print run.
void DisablePaperOutDetector(Program& p);

// F8 while the alignment prompt waits: 28/216 inch of paper and a fresh printer set-up.
void FeedStep(Program& p);

}  // namespace lablox
