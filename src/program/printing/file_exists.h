#pragma once

#include <string_view>

#include "program/program.h"

namespace lablox {

// Whether an ordinary file of this name is in the current folder, letter case aside:
// found becomes -1 if so, else 0 (also when it held -1 before).
void FileExists(Program& p, std::string_view file_name, int& found);

}  // namespace lablox
