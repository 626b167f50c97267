#pragma once

#include <string>
#include <string_view>

namespace lablox {

// A file name (or any outside text) as a message shows it: control characters as \xNN
// (\x1B for ESC), C1 controls as \uNNNN and bytes that are not UTF-8 as \xNN, so that a
// name can neither drive the terminal nor hide what it is. The rest stays as it is.
std::string ShownName(std::string_view name);

}  // namespace lablox
