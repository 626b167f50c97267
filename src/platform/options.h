#pragma once

#include <string>
#include <vector>

namespace lablox {

// What the Linux command line says: the options of this port, and the DOS command tail
// made of everything else.
struct Options {
  std::string printer = "labels.prn";
  bool printer_named = false;  // --printer was given; else labels.prn begins anew each session
  double printer_timeout = 10;
  bool mono = false;
  std::string colours;     // 24bit, 256, 16 or mono instead of what the terminal says; or empty
  bool no_sound = false;   // the audio device stays silent; timing and settings unchanged
  bool quiet = false;      // no summary of the labels on standard error at the end
  std::string sound_file;  // a WAV recording of everything the speaker plays
  bool help = false;
  bool version = false;
  std::string command_tail;

  // Labels for a list without the form (--merge FILE, "-" for standard input).
  std::string merge;
  int merge_size = 1;  // the label size: 1 4x2, 2 4x1.5, 3 3.5x1
  int merge_quantity = 1;
  bool merge_bold = false;
  bool merge_single_strike = false;
  bool merge_skip_bad = false;

  std::string error;  // a one-line message naming the faulty option, or empty
};

Options ParseOptions(const std::vector<std::string>& args);

// The text of --help.
std::string UsageText();

}  // namespace lablox
