// lablox: the process's environment, folder and standard streams handed to RunLablox.
#include <string>
#include <vector>

#include "app/lablox_environment.h"
#include "app/run_lablox.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return lablox::RunLablox(args, lablox::ProcessEnvironment());
}
