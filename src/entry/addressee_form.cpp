#include "entry/addressee_form.h"

#include "shell/main_flow.h"

namespace lablox {

// Not built yet.
Next AddresseeForm(Program&) {
  return Next{&MenuLoop};
}

}  // namespace lablox
