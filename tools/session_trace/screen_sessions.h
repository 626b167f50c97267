#pragma once

#include <filesystem>
#include <vector>

#include "session_trace/session_trace.h"

namespace lablox::trace {

// The scripted sessions on the headless machine, each run in a folder of its own under
// work: every frame presented (cells, attributes, cursor, palette), every tone and every
// byte the printer took.
std::vector<SessionTrace> RunScreenSessions(const std::filesystem::path& work);

}  // namespace lablox::trace
