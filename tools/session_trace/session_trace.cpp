/*
 * Renders traces as text at two depths: a compact listing of digests, sizes and head lines for
 * many sessions, and a full dump of one.
 */
#include "session_trace/session_trace.h"

#include "session_trace/trace_text.h"

namespace lablox::trace {

std::string GoldenText(const std::vector<SessionTrace>& traces) {
  std::string out =
      "# Digests of the traces of tools/session_trace (FNV-1a 64): every frame, tone and\n"
      "# printer byte of each session. Made by `make traces` (see the README's Layout).\n";
  for (const SessionTrace& t : traces) {
    out += "\nsession " + t.name + "\n";
    // The map yields parts sorted by name, so the order in which a session filled them never
    // changes the text.
    for (const auto& [part, text] : t.parts) {
      out += "  " + part + " " + Digest(text) + " " + std::to_string(text.size()) + "\n";
    }
    for (const std::string& line : t.head) out += "  | " + line + "\n";
  }
  return out;
}

std::string FullText(const SessionTrace& trace) {
  std::string out = "session " + trace.name + "\n";
  for (const auto& [part, text] : trace.parts) out += "\n== " + part + "\n" + text;
  return out;
}

}  // namespace lablox::trace
