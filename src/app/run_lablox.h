#pragma once

#include <string>
#include <vector>

#include "app/lablox_environment.h"

namespace lablox {

// lablox with these arguments (the program's name not among them): the options and the
// settings file, the checks of the sheet and the printer target, then --print-config,
// --sheet list, a list run or a session on the terminal. Returns the exit status.
int RunLablox(const std::vector<std::string>& args, const LabloxEnvironment& env);

}  // namespace lablox
