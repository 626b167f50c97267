#pragma once

#include <map>
#include <string>
#include <vector>

namespace lablox::trace {

// What one session did, in parts that can change on their own: each part is a text, and
// the golden file keeps its digest and its size; the head is a few readable lines
// (the last screen, the exit status) that say at a glance what the session reached.
struct SessionTrace {
  std::string name;
  std::map<std::string, std::string> parts;  // "frames", "tones", "printer", ...
  std::vector<std::string> head;
};

// The golden file's text of a set of traces: per session its name, each part's digest and
// size, and its head.
std::string GoldenText(const std::vector<SessionTrace>& traces);

// The whole trace of a session, every part in full, for a diff when a digest differs.
std::string FullText(const SessionTrace& trace);

}  // namespace lablox::trace
