#pragma once

#include <string>
#include <vector>

namespace lablox {

// What the Linux command line says: the options of this port, and the DOS command tail
// made of everything else.
struct Options {
  std::string printer = "labels.prn";
  double printer_timeout = 10;
  bool mono = false;
  std::string colours;     // 24bit, 256, 16 or mono instead of what the terminal says; or empty
  bool no_sound = false;   // the audio device stays silent; timing and settings unchanged
  std::string sound_file;  // a WAV recording of everything the speaker plays
  // What the emulated printer's pages show beyond the ink: the labels' outline, and how far
  // all of it moves (inches, right and down).
  bool outline = false;
  double offset_x = 0;
  double offset_y = 0;
  bool help = false;
  bool version = false;
  std::string command_tail;
  std::string error;  // a one-line message naming the faulty option, or empty
};

Options ParseOptions(const std::vector<std::string>& args);

// The largest shift --offset takes each way, in inches.
inline constexpr double kMostOffset = 1;

// An --offset value, X,Y: each a number of inches, or of millimetres with "mm" after it
// ("in" after inches is allowed), negative allowed, within kMostOffset. False when it is
// not one.
bool ParseOffset(const std::string& text, double& x, double& y);

// The error for a bad --offset value.
std::string OffsetError(const std::string& value);

// The text of --help.
std::string UsageText();

}  // namespace lablox
