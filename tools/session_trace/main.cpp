// lablox-trace: every frame, tone and printer byte of a set of scripted sessions, kept as
// digests in a golden file, so that a change meant to change nothing can be shown to.
//
//   lablox-trace --lablox BUILD/lablox --write tests/golden/session_traces.txt
//   lablox-trace --lablox BUILD/lablox --check tests/golden/session_traces.txt [--full DIR]
//
// --full DIR writes each session's whole trace to DIR/NAME.trace, for a diff against the
// same from another commit when a digest differs.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "session_trace/list_runs.h"
#include "session_trace/screen_sessions.h"
#include "session_trace/session_trace.h"

namespace {

using namespace lablox::trace;

int Usage() {
  std::cerr << "usage: lablox-trace --lablox PROGRAM (--write FILE | --check FILE) [--full DIR]\n";
  return 2;
}

// The golden text's blocks by session name.
std::map<std::string, std::string> Blocks(const std::string& text) {
  std::map<std::string, std::string> blocks;
  std::istringstream in(text);
  std::string current;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("session ", 0) == 0) current = line.substr(8);
    if (!current.empty()) blocks[current] += line + "\n";
  }
  return blocks;
}

int Check(const std::string& made, const std::filesystem::path& golden) {
  std::ifstream in(golden, std::ios::binary);
  if (!in) {
    std::cerr << "lablox-trace: cannot read " << golden.string() << "\n";
    return 2;
  }
  std::ostringstream kept;
  kept << in.rdbuf();
  if (kept.str() == made) {
    std::cout << "lablox-trace: every session's trace is as " << golden.string() << " has it\n";
    return 0;
  }
  const std::map<std::string, std::string> was = Blocks(kept.str());
  const std::map<std::string, std::string> now = Blocks(made);
  for (const auto& [name, block] : now) {
    const auto found = was.find(name);
    if (found == was.end()) {
      std::cout << "new session " << name << ":\n" << block;
    } else if (found->second != block) {
      std::cout << "session " << name << " differs; golden:\n"
                << found->second << "now:\n"
                << block;
    }
  }
  for (const auto& [name, block] : was) {
    if (!now.contains(name)) std::cout << "session " << name << " is gone\n";
  }
  std::cout << "lablox-trace: the traces differ from " << golden.string()
            << " (--full DIR writes them whole for a diff)\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path lablox, write, check, full;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--lablox") {
      lablox = argv[i + 1];
    } else if (option == "--write") {
      write = argv[i + 1];
    } else if (option == "--check") {
      check = argv[i + 1];
    } else if (option == "--full") {
      full = argv[i + 1];
    } else {
      return Usage();
    }
  }
  if (argc % 2 != 1 || lablox.empty() || write.empty() == check.empty()) return Usage();

  std::string folder = (std::filesystem::temp_directory_path() / "lablox-trace.XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    std::cerr << "lablox-trace: cannot make a folder to work in\n";
    return 2;
  }
  const std::filesystem::path work = folder;
  std::vector<SessionTrace> traces;
  try {
    traces = RunScreenSessions(work / "screen");
    for (SessionTrace& t : RunListSessions(std::filesystem::absolute(lablox), work / "lists")) {
      traces.push_back(std::move(t));
    }
  } catch (const std::exception& e) {
    std::cerr << "lablox-trace: " << e.what() << "\n";
    std::filesystem::remove_all(work);
    return 2;
  }
  std::filesystem::remove_all(work);
  if (!full.empty()) {
    std::filesystem::create_directories(full);
    for (const SessionTrace& t : traces) {
      std::ofstream(full / (t.name + ".trace"), std::ios::binary) << FullText(t);
    }
  }
  const std::string made = GoldenText(traces);
  if (!write.empty()) {
    std::ofstream out(write, std::ios::binary);
    out << made;
    if (!out) {
      std::cerr << "lablox-trace: cannot write " << write.string() << "\n";
      return 2;
    }
    return 0;
  }
  return Check(made, check);
}
