#include "platform/printout/escp_printer.h"

namespace lablox {

// Epson FX-85 user's manual, command summary, with the ESC/P Reference Manual's 9-pin
// columns; the 24-pin and ESC/P 2 commands from the same reference, so their parameters
// never print as text. Where the FX-80 differs: its ESC % takes a second, zero byte, which
// prints nothing as a NUL of its own.
int EscpParameterCount(std::uint8_t command) {
  switch (command) {
    case ' ':   // intercharacter space
    case '!':   // master select
    case '%':   // ROM or downloaded characters
    case '+':   // n/360 inch spacing (24-pin)
    case '-':   // underline
    case '/':   // vertical tab channel
    case '3':   // n/216 inch spacing
    case 'A':   // n/72 inch spacing
    case 'I':   // control codes as characters
    case 'J':   // n/216 inch feed
    case 'N':   // skip over the perforation
    case 'Q':   // right margin
    case 'R':   // national character set
    case 'S':   // super- or subscript
    case 'U':   // unidirectional printing
    case 'W':   // double width
    case 'a':   // justification
    case 'i':   // immediate print
    case 'j':   // n/216 inch reverse feed
    case 'k':   // typeface
    case 'l':   // left margin
    case 'm':   // upper control codes
    case 'p':   // proportional spacing
    case 'q':   // character style (24-pin)
    case 'r':   // colour
    case 's':   // half speed
    case 't':   // character table
    case 'w':   // double height
    case 'x':   // letter quality
    case 0x19:  // cut-sheet feeder
      return 1;
    case '$':   // absolute position
    case '?':   // reassign a graphics mode
    case '\\':  // relative position
    case 'c':   // horizontal motion index (ESC/P 2)
    case 'e':   // tab stops every n
    case 'f':   // horizontal or vertical skip
      return 2;
    case ':':  // copy the ROM characters
    case 'X':  // font by pitch and point (ESC/P 2)
      return 3;
    case '&':  // define characters
    case '(':  // ESC/P 2 extended commands
    case '*':  // bit image
    case '.':  // raster graphics (ESC/P 2)
    case 'B':  // vertical tab stops
    case 'C':  // page length
    case 'D':  // horizontal tab stops
    case 'K':  // 60 dpi bit image
    case 'L':  // 120 dpi
    case 'Y':  // 120 dpi at double speed
    case 'Z':  // 240 dpi
    case '^':  // 9-pin bit image
    case 'b':  // vertical tab stops of a channel
      return kEscpVariable;
    default:
      return 0;
  }
}

}  // namespace lablox
