#pragma once

#include <memory>

#include "addresses/address_check.h"
#include "printout/label_renderer.h"

namespace lablox {

// The check a list record passes for the clean look beyond the form's rules: every line
// inside the label's inset at the floor sizes, every character in some installed font.
// A record that fails gets its problem ("field Street: too long for the 3.5 x 1.0 label")
// at the field's line.
class CleanFitCheck {
 public:
  CleanFitCheck(const PageLook& look, int label_size, bool bold);
  void operator()(CheckedAddress& checked) const;

 private:
  PageLook look_;
  int label_size_;
  bool bold_;
};

}  // namespace lablox
