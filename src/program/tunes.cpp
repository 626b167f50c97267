#include "program/tunes.h"

namespace lablox {

void SpareKeyTune(Program& p) {
  p.m.speaker().Play("L32DADADADA");
}

}  // namespace lablox
