#pragma once

#include <filesystem>
#include <vector>

#include "session_trace/session_trace.h"

namespace lablox::trace {

// The list runs of the built program (lablox --merge and its kin), each in a folder of its
// own under work, to every printer target that works on this machine alone: a capture file
// with its preview and without, pdf:, png:, a FIFO and socket:// to a listener of our own.
// Each trace holds the command's exit status, standard output and error (the folder and
// the port as names) and every file the run left, byte for byte.
std::vector<SessionTrace> RunListSessions(const std::filesystem::path& lablox,
                                          const std::filesystem::path& work);

}  // namespace lablox::trace
