#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lablox::test {

struct CommandResult {
  int status = -1;  // the exit status, or 128 + the signal
  std::string out;
  std::string err;
};

inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// In a forked child: the folder entered, the three standard streams opened on the files,
// then the program; never returns.
[[noreturn]] inline void ExecInFolder(const std::string& program,
                                      const std::vector<std::string>& args,
                                      const std::filesystem::path& folder,
                                      const std::filesystem::path& in,
                                      const std::filesystem::path& out,
                                      const std::filesystem::path& err) {
  if (::chdir(folder.c_str()) != 0) ::_exit(126);
  const int fds[] = {::open(in.c_str(), O_RDONLY),
                     ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                     ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
  for (int i = 0; i < 3; ++i) ::dup2(fds[i], i);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

// Runs a program in a folder with the text as its standard input (a file, not a terminal),
// and gives back its status and what it wrote.
inline CommandResult RunCommand(const std::string& program, const std::vector<std::string>& args,
                                const std::filesystem::path& folder,
                                const std::string& input = "") {
  const std::filesystem::path in = folder / ".command-in";
  const std::filesystem::path out = folder / ".command-out";
  const std::filesystem::path err = folder / ".command-err";
  std::ofstream(in, std::ios::binary) << input;
  const pid_t child = ::fork();
  if (child == 0) ExecInFolder(program, args, folder, in, out, err);
  int status = 0;
  ::waitpid(child, &status, 0);
  CommandResult result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = FileText(out);
  result.err = FileText(err);
  std::filesystem::remove(in);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return result;
}

}  // namespace lablox::test
