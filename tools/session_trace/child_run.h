#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lablox::trace {

// A program run in a folder of its own, with a small fixed environment (HOME in the
// folder, no settings of the user's), its standard input from a file (or /dev/null) and
// its output kept. While it runs, what it writes to a FIFO in the folder or to a TCP
// listener of ours is collected.
struct ChildRun {
  std::filesystem::path program;
  std::vector<std::string> args;
  std::filesystem::path folder;
  std::filesystem::path input = "/dev/null";
  std::filesystem::path fifo = {};  // opened for reading before the program starts
  int listener = -1;                // a listening socket to accept from, or -1
};

struct ChildResult {
  int status = -1;  // the exit status, 128 + N for signal N
  std::string out, err;
  std::string collected;  // from the FIFO or the listener's connections, in order
};

ChildResult RunChild(const ChildRun& run);

// A TCP socket listening on the loopback address, and its port.
int ListenOnLoopback(int& port);

}  // namespace lablox::trace
