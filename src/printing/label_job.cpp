#include "printing/label_job.h"

#include "shell/main_flow.h"

namespace lablox {

// Not built yet: back to the menu.
Next StartLabelJob(Program&) {
  return Next{&MenuLoop};
}
void SetUpPrinter(Program&) {}

}  // namespace lablox
