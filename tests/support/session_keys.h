#pragma once

#include <string>

#include "support/key_script.h"

namespace lablox::test {

// The 4.0 x 1.5 label (no Notation field) and a name alone: Enter through the rest.
inline Script SmallLabelForm() {
  return Script{kDown, kEnter} + T("Ann") + Enters(8);
}

// The quantity, then any key at the alignment prompt: the labels print.
inline Script PrintLabels(int quantity) {
  return T(std::to_string(quantity)) + kEnter + Key::Char(' ');
}

}  // namespace lablox::test
