#include "program/program.h"
#include "program/stages.h"

namespace lablox {

void RunProgram(Program& p) {
  Next next{&StartUp};
  while (next.run) {
    try {
      next = next.run(p);
    } catch (const EnterMenuLoop&) {
      next = Next{&MenuLoop};
    }
  }
}

}  // namespace lablox
