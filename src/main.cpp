// LABLOX on a real terminal: the options, the machine, the run.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/devices/monotonic.h"
#include "platform/devices/sdl_speaker.h"
#include "platform/devices/wav_file.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "platform/targets/printer_targets.h"
#include "platform/terminal/terminal_backend.h"
#include "shell/program.h"

namespace {

constexpr const char* kVersion = "lablox 0.1.0";

int Fail(const std::string& message) {
  std::cerr << "lablox: " << message << " (try 'lablox --help')\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lablox;
  const Options options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options.error.empty()) return Fail(options.error);
  if (options.help) {
    std::cout << UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << kVersion << "\n";
    return 0;
  }
  const std::optional<PrinterTarget> target = ParsePrinterTarget(options.printer);
  if (!target) return Fail("option --printer: '" + options.printer + "' is not a printer target");

  const PageLook look{options.outline, options.offset_x, options.offset_y};
  std::unique_ptr<PrinterPort> printer = OpenPrinterTarget(*target, options.printer_timeout, look);
  ToneFanOut speaker;
  std::optional<WavFileSink> recording;
  try {
    if (!options.sound_file.empty()) speaker.Add(recording.emplace(options.sound_file));
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  // The audio device is opened before the terminal is taken over (see SdlSpeaker).
  std::optional<SdlSpeaker> audio;
  if (!options.no_sound) speaker.Add(audio.emplace(&MonotonicSeconds));

  int status = 0;
  try {
    TerminalOptions terminal_options;
    terminal_options.force_mono = options.mono;
    terminal_options.colour_override = ColourModeNamed(options.colours);
    terminal_options.escape_delay_ms = EscapeDelayMs(std::getenv("ESCDELAY"));
    TerminalBackend terminal(terminal_options);
    Machine machine(MachineParts{terminal, *printer, speaker, ".", options.command_tail,
                                 std::random_device{}()});
    Program program(machine);
    RunProgram(program);
  } catch (const ProgramEnd& end) {
    // The terminal is ours again here, so the message stays readable after the screen goes.
    if (!end.message.empty()) std::cerr << "lablox: " << end.message << "\n";
    status = end.status;
  } catch (const std::exception& e) {
    std::cerr << "lablox: " << e.what() << "\n";
    return 2;
  }
  // Let the last tones be heard; an end by signal does not wait.
  if (audio && status < 128) audio->Drain(3.0);
  return status;
}
