#include "platform/terminal/terminfo.h"

// term.h defines many short macros; it stays in this file.
#include <curses.h>
#include <term.h>

#include <cstdlib>

namespace lablox {

namespace {

bool Valid(const char* s) {
  return s != nullptr && s != reinterpret_cast<const char*>(-1);
}

}  // namespace

TerminalCapabilities ReadCapabilities(int fd) {
  TerminalCapabilities caps;
  if (const char* colorterm = std::getenv("COLORTERM")) caps.colour.colorterm = colorterm;

  int error = 0;
  if (setupterm(nullptr, fd, &error) != OK) {
    // No entry for $TERM: most terminals today have at least the eight ANSI colours.
    caps.colour.colors = 8;
    return caps;
  }
  caps.known = true;
  // RGB is a flag in some entries and a number in others; tmux says Tc.
  caps.colour.rgb = tigetflag("RGB") > 0 || tigetflag("Tc") > 0 || tigetnum("RGB") > 0;
  caps.colour.colors = tigetnum("colors");
  // Erasing is used only where the erased cells take the background colour.
  caps.edits.erase_in_colour = tigetflag("bce") > 0 && Valid(tigetstr("ech"));
  const auto text = [](const char* name) {
    const char* value = tigetstr(name);
    return Valid(value) ? std::string(value) : std::string();
  };
  caps.alternate = {text("smacs"), text("rmacs"), text("enacs"), text("acsc")};
  for (const std::string& name : KeyTable::TerminfoNames()) {
    const char* value = tigetstr(name.c_str());
    if (Valid(value)) caps.keys.emplace_back(name, value);
  }
  del_curterm(cur_term);
  return caps;
}

}  // namespace lablox
