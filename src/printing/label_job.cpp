#include "printing/label_job.h"

#include "shell/main_flow.h"

namespace lablox {

// The printer set-up and the addressee form are not built yet: back to the menu.
Next StartLabelJob(Program&) {
  return Next{&MenuLoop};
}

}  // namespace lablox
