#pragma once

#include <vector>

#include "platform/terminal/colour.h"
#include "platform/terminal/key_table.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/screen_charset.h"

namespace lablox {

// What terminfo (for $TERM) and the environment tell about the terminal on fd.
struct TerminalCapabilities {
  bool known = false;  // terminfo has an entry for $TERM
  ColourFacts colour;
  TerminalEdits edits;
  AlternateCharset alternate;
  std::vector<TerminfoKey> keys;
};

TerminalCapabilities ReadCapabilities(int fd);

}  // namespace lablox
