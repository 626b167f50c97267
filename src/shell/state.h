#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace lablox {

// The program's global variables: one instance for the whole run, never saved. The names
// are the program's own. Truth values held in integers are -1 for true and 0 for false.
struct State {
  // Settings: the values the user meets when the label-size menu first shows.
  bool SoundOn = true;
  bool BoldOn = false;
  bool DoubleStrikeOn = true;
  int ColourScreen = 1;  // 1 or -1 a colour scheme, 0 the monochrome scheme
  int EgaColours = 1;    // 1 CGA, 0 EGA, -1 monochrome
  std::string RuleChar = "\xC4";

  // Screen state shared by all screens.
  int TextFg = 7;
  int TextBg = 6;
  int FieldRow = 0;
  int FieldCol = 0;
  int HelpContext = 1;
  int MenuChoice = 0;
  int MenuWidth = 0;

  // The key wait, the lock-key poll and the form. A field editor's options and how the
  // field was left go through the editor's call instead (entry/editor_protocol.h).
  std::string LastKey;   // the key last read by WaitKey: one character, or a zero and a scan code
  int CurrentField = 0;  // the form's field being edited
  bool CapsLockSeen = false;  // the lock states PollLockKeys last acted on
  bool NumLockSeen = false;

  // The label job.
  int LabelSize = 0;
  std::uint8_t FormLength = 12;
  std::string PrintJobTitle;
  std::array<std::string, 11> AddressLines;  // elements 1 to 10
  std::array<std::string, 8> ReturnAddress;  // elements 1 to 7
  double LabelQuantity = 0;
  int LabelsPrinted = 0;
  int LongestLine = 0;
  int PrinterColumn = 0;  // bytes sent to the printer since the last line end

  // The help page being shown.
  std::array<std::string, 7> HelpLines;  // lines 1 to 6

  // Constant data, loaded at start-up.
  std::array<std::string, 5> MenuItems;  // elements 1 to 4

  // One saved screen: character in the low byte, attribute in the high byte.
  std::array<std::uint16_t, 2000> ScreenBuffer{};
};

}  // namespace lablox
