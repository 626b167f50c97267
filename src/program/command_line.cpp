#include "program/command_line.h"

namespace lablox {

void ParseCommandLine(Program& p) {
  const std::string& tail = p.m.environment().CommandTail();
  // The letter after the first "/", or the first character when there is no "/".
  const std::size_t slash = tail.find('/');
  const std::size_t at = slash == std::string::npos ? 0 : slash + 1;
  if (at >= tail.size()) return;
  if (tail[at] == 'R' || tail[at] == 'r') p.s.RuleChar.assign(1, '-');
}

}  // namespace lablox
