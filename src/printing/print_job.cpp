#include "printing/print_job.h"

#include "shell/main_flow.h"

namespace lablox {

// Not built yet.
Next RunPrintJob(Program&) {
  return Next{&MenuLoop};
}

}  // namespace lablox
