#pragma once

#include "program/program.h"

namespace lablox {

// F1: the help page of HelpContext over the saved screen, then the screen put back.
void HelpKeyHandler(Program& p);

}  // namespace lablox
