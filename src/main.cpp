// LABLOX on a real terminal: the options, the machine, the run, and what standard error
// says at the end.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/address_book/open_address_book.h"
#include "platform/cp437.h"
#include "platform/devices/monotonic.h"
#include "platform/devices/sdl_speaker.h"
#include "platform/devices/wav_file.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/options.h"
#include "platform/session_summary.h"
#include "platform/targets/printer_targets.h"
#include "platform/targets/target_check.h"
#include "platform/terminal/terminal_backend.h"
#include "printing/return_address.h"
#include "shell/program.h"

namespace {

using namespace lablox;

constexpr const char* kVersion = "lablox " LABLOX_VERSION;

int Fail(const std::string& message) {
  std::cerr << "lablox: " << message << " (try 'lablox --help')\n";
  return 2;
}

int RefuseTarget(const std::string& value, const std::string& reason) {
  std::cerr << "lablox: printer target " << value << ": " << reason << "\n";
  return 2;
}

std::string Utf8(const std::string& cp437) {
  std::string out;
  for (char c : cp437) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

// Said once before the screen is taken, so it stays in the scrollback: without the
// return-address file the first print run ends the program.
void NoteMissingReturnAddress(const std::filesystem::path& folder) {
  Steps steps;
  Files files(steps, folder);
  if (files.Find("RETADDRS.TXT")) return;
  std::cerr << "lablox: there is no RETADDRS.TXT in " << folder.string()
            << " (any case of the name): labels cannot print until it is there, "
            << kReturnAddressFileHolds << "\n";
}

void Report(const ProgramEnd& end) {
  std::string_view rest = end.message;
  while (!rest.empty()) {
    const std::size_t line_end = rest.find('\n');
    std::cerr << "lablox: " << Utf8(std::string(rest.substr(0, line_end))) << "\n";
    rest = line_end == std::string_view::npos ? std::string_view() : rest.substr(line_end + 1);
  }
  for (const std::string& line : end.given_back) std::cerr << Utf8(line) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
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
  std::string why;
  std::optional<PrinterTarget> target = ParsePrinterTarget(options.printer, &why);
  if (!target) return RefuseTarget(options.printer, why);
  target->per_session = !options.printer_named;
  // A target that can never take a label is refused now, not found out after the user has
  // typed an address and printed into nothing.
  if (const std::optional<std::string> problem = TargetProblem(*target)) {
    return RefuseTarget(options.printer, *problem);
  }

  std::unique_ptr<PrinterPort> printer;
  ToneFanOut speaker;
  std::optional<WavFileSink> recording;
  try {
    printer = OpenPrinterTarget(*target, options.printer_timeout);
  } catch (const std::exception& e) {
    return RefuseTarget(options.printer, e.what());
  }
  try {
    if (!options.sound_file.empty()) speaker.Add(recording.emplace(options.sound_file));
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::current_path(ec);
  if (ec) folder = ".";
  NoteMissingReturnAddress(folder);
  // The audio device is opened before the terminal is taken over (see SdlSpeaker).
  std::optional<SdlSpeaker> audio;
  if (!options.no_sound) speaker.Add(audio.emplace(&MonotonicSeconds));

  // A book that cannot be used leaves the form as it is without one; the end says why.
  std::optional<OpenedBook> book;
  if (!options.no_address_book) {
    book = OpenAddressBook(options.address_book, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  }

  OutputTally tally;
  int status = 0;
  try {
    TerminalOptions terminal_options;
    terminal_options.force_mono = options.mono;
    terminal_options.colour_override = ColourModeNamed(options.colours);
    terminal_options.escape_delay_ms = EscapeDelayMs(std::getenv("ESCDELAY"));
    TerminalBackend terminal(terminal_options);
    Machine machine(MachineParts{terminal, *printer, speaker, folder, options.command_tail,
                                 std::random_device{}(), &tally,
                                 book ? book->store.get() : nullptr});
    Program program(machine);
    RunProgram(program);
  } catch (const ProgramEnd& end) {
    // The terminal is ours again here, so the message stays readable after the screen goes.
    Report(end);
    status = end.status;
  } catch (const std::exception& e) {
    std::cerr << "lablox: " << e.what() << "\n";
    status = 2;
  }
  // Whatever the port still holds is written before the summary names it.
  printer->Finish();
  if (!options.quiet) {
    for (const std::string& line : SummaryLines(tally, printer->Where())) {
      std::cerr << "lablox: " << line << "\n";
    }
  }
  if (book) {
    if (const std::string note = BookNote(*book); !note.empty()) {
      std::cerr << "lablox: " << note << "\n";
    }
  }
  // Let the last tones be heard; an end by signal does not wait.
  if (audio && status < 128) audio->Drain(3.0);
  return StatusAfterOutput(status, tally);
}
