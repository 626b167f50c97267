#pragma once

#include "shell/program.h"

namespace lablox {

// The addressee form; leads to ReturnToMenu or to the print stage.
Next AddresseeForm(Program& p);

}  // namespace lablox
