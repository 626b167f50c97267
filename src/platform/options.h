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

  // The address book's file (empty: the default one), or no book at all this session.
  std::string address_book;
  bool no_address_book = false;

  bool help = false;
  bool version = false;
  std::string command_tail;
  std::string error;  // a one-line message naming the faulty option, or empty
};

Options ParseOptions(const std::vector<std::string>& args);

// The text of --help.
std::string UsageText();

}  // namespace lablox
