#pragma once

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace lablox::test {

// The mode a new pseudo-terminal starts with, as the program's would before it ran.
inline termios FreshMode() {
  int master = -1;
  int slave = -1;
  termios mode{};
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    tcgetattr(slave, &mode);
    close(master);
    close(slave);
  }
  return mode;
}

inline void ExpectSameMode(const termios& a, const termios& b) {
  EXPECT_EQ(a.c_iflag, b.c_iflag);
  EXPECT_EQ(a.c_oflag, b.c_oflag);
  EXPECT_EQ(a.c_cflag, b.c_cflag);
  EXPECT_EQ(a.c_lflag, b.c_lflag);
  EXPECT_EQ(std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc), 0);
}

// What the terminal was last told: the alternate screen left, the cursor shown, the
// keyboard modes off.
inline void ExpectTerminalGivenBack(const std::string& out) {
  std::size_t entered = out.rfind("\x1b[?1049h");
  ASSERT_NE(entered, std::string::npos);
  EXPECT_NE(out.find("\x1b[?1049l", entered), std::string::npos);
  EXPECT_NE(out.find("\x1b[?25h", out.rfind("\x1b[?25l")), std::string::npos);
  EXPECT_NE(out.find("\x1b[<u", out.rfind("\x1b[>29u")), std::string::npos);
}

}  // namespace lablox::test
