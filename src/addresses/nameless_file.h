#pragma once

#include <string>

namespace lablox {

// A file no folder holds, in TMPDIR (or /tmp), open for reading and writing: gone as soon
// as it is closed, even when the program is killed. Throws ListUnreadable naming the list
// it is made for when it cannot be made.
int NamelessFile(const std::string& list_name);

}  // namespace lablox
