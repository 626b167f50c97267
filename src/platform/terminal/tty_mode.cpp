#include "platform/terminal/tty_mode.h"

namespace lablox {

termios RawMode(const termios& original) {
  termios raw = original;
  // No CR/NL translation, no parity stripping, no XON/XOFF: Ctrl+S and Ctrl+Q are keys.
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // No line editing or echo; IEXTEN off so Ctrl+V and Ctrl+O reach the program.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace lablox
