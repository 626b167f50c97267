// LABLOX on a real terminal: the options, the machine, the run.
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "platform/devices/printer_target.h"
#include "platform/devices/silent_speaker.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "platform/terminal/terminal_backend.h"
#include "shell/program.h"

namespace {

constexpr const char* kVersion = "lablox 0.1.0";

}  // namespace

int main(int argc, char** argv) {
  using namespace lablox;
  const Options options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options.error.empty()) {
    std::cerr << "lablox: " << options.error << " (try 'lablox --help')\n";
    return 2;
  }
  if (options.help) {
    std::cout << UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << kVersion << "\n";
    return 0;
  }

  PathPrinterPort printer(options.printer, options.printer_timeout);
  SilentSpeaker speaker;
  try {
    TerminalOptions terminal_options;
    terminal_options.force_mono = options.mono;
    terminal_options.escape_delay_ms = EscapeDelayMs(std::getenv("ESCDELAY"));
    TerminalBackend terminal(terminal_options);
    Machine machine(MachineParts{terminal, printer, speaker, ".", options.command_tail,
                                 std::random_device{}()});
    Program program(machine);
    RunProgram(program);
  } catch (const ProgramEnd& end) {
    // The terminal is ours again here, so the message stays readable after the screen goes.
    if (!end.message.empty()) std::cerr << "lablox: " << end.message << "\n";
    return end.status;
  } catch (const std::exception& e) {
    std::cerr << "lablox: " << e.what() << "\n";
    return 2;
  }
  return 0;
}
