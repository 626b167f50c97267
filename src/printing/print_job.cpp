// The print stage, step by step.
#include "printing/alignment_prompt.h"
#include "printing/print_run.h"
#include "printing/quantity_prompt.h"
#include "printing/return_address.h"
#include "shell/stages.h"

namespace lablox {

Next RunPrintJob(Program& p) {
  ReadReturnAddress(p);
  if (!AskQuantity(p)) return Next{&AddresseeForm};
  AskAlignment(p);
  if (!PrintLabels(p)) return Next{&AddresseeForm};
  p.s.TextFg = 0;
  p.s.TextBg = 7;
  return Next{&AskContinue};
}

}  // namespace lablox
