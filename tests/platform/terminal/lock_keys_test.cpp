// What a pseudo-terminal tells the program of the lock keys.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include "platform/terminal/terminal_backend.h"

namespace lablox {
namespace {

TEST(TerminalLockKeys, APseudoTerminalCannotTellTheLocks) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  {
    TerminalBackend terminal(TerminalOptions{}, TerminalDevice{slave, slave, kRows, kCols});
    for (int i = 0; i < 2; ++i) {
      const LockKeys locks = terminal.ReadLockKeys();
      EXPECT_FALSE(locks.caps.has_value());
      EXPECT_FALSE(locks.num.has_value());
    }
  }
  close(master);
  close(slave);
}

}  // namespace
}  // namespace lablox
