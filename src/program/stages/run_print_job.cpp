// The print stage, step by step.
#include "program/printing/print_run.h"
#include "program/printing/return_address.h"
#include "program/stages.h"
#include "program/stages/alignment_prompt.h"
#include "program/stages/quantity_prompt.h"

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
