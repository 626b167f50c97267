#pragma once

#include <string>

#include "support/pty_session.h"

namespace lablox::test {

inline const std::string kMenuItem1 = "║   4.0 x 2.0   single label  ║";
inline const std::string kMoreLabels = "Would you like to print more Labels for this ADDRESS?";

// From the addressee form of the 4.0 x 2.0 label, the cursor on the Name: the address
// typed (the form filled in when it is empty, else taken as it shows), quantity labels (1
// to 9) printed, and the continue prompts reached. False, with a failure recorded, when a
// screen does not come.
inline bool PrintFromTheForm(PtySession& s, int quantity) {
  if (s.Text(8, 31, 3) == "Ada") {
    s.Send("\r\r\r\r\r\r\r\r\r");
  } else {
    s.Send("Ada Lovelace\rAnalytical Engines\r\r12 Main Street\rSpringfield\r");
    s.Send("il627011234Personal\r");
  }
  if (!s.WaitForText(10, 17, "How many labels do you want to print? (1-99)")) return false;
  // The prompt drops keys typed before it is ready for them: type until the number shows.
  const std::string digits = std::to_string(quantity);
  const bool typed = s.WaitFor([&](PtySession& t) {
    if (t.Row(10).find(" " + digits) != std::string::npos) return true;
    t.Send(digits);
    t.Drain(0.3);
    return t.Row(10).find(" " + digits) != std::string::npos;
  });
  if (!typed) return false;
  bool aligned = false;
  for (int attempt = 0; attempt < 10 && !aligned; ++attempt) {
    s.Send("\r");
    aligned = s.WaitForText(17, 25, "    Hit ANY KEY to continue   ", 2);
  }
  if (!aligned) return false;
  s.Send(" ");
  return s.WaitForText(15, 13, kMoreLabels, 30);
}

// The same from the label-size menu, choosing the 4.0 x 2.0 label.
inline bool PrintLabels(PtySession& s, int quantity) {
  s.Send("\r");
  if (!s.WaitForText(13, 23, "State  :")) return false;
  s.Drain(0.3);
  return PrintFromTheForm(s, quantity);
}

// From the continue prompts: no more labels, no other address, through the closing
// credits to the end. The program's exit status, or -1. A key sent before a question is
// ready for it is dropped, so each answer is sent until it shows.
inline int Leave(PtySession& s) {
  const auto answer = [&](int row) {
    return s.WaitFor([&](PtySession& t) {
      if (t.Text(row, 67, 1) == "n") return true;
      t.Send("n");
      t.Drain(0.3);
      return t.Text(row, 67, 1) == "n";
    });
  };
  if (!answer(15)) return -1;
  if (!s.WaitForText(17, 13, "Would you like to print Labels for a different ADDRESS?")) return -1;
  s.Drain(0.3);
  s.Send("n");
  if (s.WaitForText(23, 27, " PRESS any key to go to DOS ", 30)) s.Send(" ");
  return s.Wait(10).value_or(-1);
}

// The text the program wrote once it had put the terminal's own screen back (its standard
// error at the end), without control sequences or carriage returns.
inline std::string AfterTheScreen(const PtySession& s) {
  const std::string& out = s.Output();
  const std::size_t left = out.rfind("\x1b[?1049l");
  if (left == std::string::npos) return {};
  std::string text;
  for (std::size_t i = left; i < out.size(); ++i) {
    if (out[i] == '\x1b') {
      // ESC [ parameters final, or ESC and one more byte.
      if (i + 1 < out.size() && out[i + 1] == '[') {
        i += 2;
        while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E)) ++i;
      } else {
        ++i;
      }
      continue;
    }
    if (out[i] != '\r') text += out[i];
  }
  return text;
}

}  // namespace lablox::test
