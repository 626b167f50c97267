#pragma once

#include "program/program.h"

namespace lablox {

// The tune of the spare keys F8 and F9, heard too when a print run is stopped. It plays
// whatever SoundOn says.
void SpareKeyTune(Program& p);

}  // namespace lablox
