// LABLOX on a real terminal: the options, the machine, the run, and what standard error
// says at the end.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "addresses/book/open_address_book.h"
#include "app/glabels_sheets.h"
#include "app/list_merge.h"
#include "app/options.h"
#include "app/session_summary.h"
#include "app/sheet_choice.h"
#include "app/targets/printer_targets.h"
#include "app/targets/target_check.h"
#include "app/user_folder.h"
#include "app/user_sheets.h"
#include "platform/cp437.h"
#include "platform/devices/sdl_speaker.h"
#include "platform/devices/wav_file.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/monotonic.h"
#include "platform/shown_name.h"
#include "platform/terminal/terminal_backend.h"
#include "program/printing/return_address.h"
#include "program/printing/return_address_text.h"
#include "program/program.h"

namespace {

using namespace lablox;

constexpr const char* kVersion = "lablox " LABLOX_VERSION;
// Where the package installs the sample return-address file.
constexpr const char* kSampleReturnAddress = LABLOX_SAMPLE_RETADDRS;
// Long enough to read the notice of a missing return-address file before the screen.
constexpr std::chrono::seconds kNoticePause{2};

int Fail(const std::string& message) {
  std::cerr << "lablox: " << message << " (try 'lablox --help')\n";
  return 2;
}

int RefuseTarget(const std::string& value, const std::string& reason) {
  // The reason may name the file too.
  std::cerr << "lablox: printer target " << ShownName(value) << ": " << ShownName(reason) << "\n";
  return 2;
}

// The folders RETADDRS.TXT is looked for in, as a message says them.
std::string ReturnAddressFolders(const Files& files) {
  std::string where = files.folder().string();
  if (!files.user_folder().empty()) where += " or " + files.user_folder().string();
  return where;
}

// Said once before the screen is taken, so it stays in the scrollback: without the
// return-address file the first print run ends the program. The sample the package
// installs is named with the command that puts it where it is looked for; on a terminal
// the notice stays a moment before the screen covers it.
void NoteMissingReturnAddress(Files& files) {
  if (files.Find("RETADDRS.TXT")) return;
  std::cerr << "lablox: there is no RETADDRS.TXT in " << ShownName(ReturnAddressFolders(files))
            << " (any case of the name): labels cannot print until it is there, "
            << kReturnAddressFileHolds << "\n";
  if (!files.user_folder().empty()) {
    std::cerr << "lablox: to start from the sample, then edit it: "
              << ShownName(CopyIntoUserFolderCommand(kSampleReturnAddress, files.user_folder()))
              << "\n";
  }
  if (::isatty(STDERR_FILENO) == 1) std::this_thread::sleep_for(kNoticePause);
}

// The settings file's lines applied to o; an error naming the file, or empty.
std::string LoadSettings(const std::optional<std::filesystem::path>& user_folder, Options& o) {
  if (!user_folder) return {};
  const std::filesystem::path path = *user_folder / kSettingsFileName;
  const SettingsFile file = ReadSettingsFile(path);
  if (!file.error.empty()) return file.error;
  return ApplySettings(file.text, ShownName(path.string()), o);
}

// glabels' templates, after the built-in ones and the user's; a file that cannot be read is
// said and passed over.
GlabelsSheets FoundGlabels(const SheetsFile& users) {
  GlabelsSheets found = InstalledGlabelsSheets(users.templates);
  for (const std::string& warning : found.warnings) {
    std::cerr << "lablox: glabels' templates: " << ShownName(warning) << "\n";
  }
  return found;
}

// The sheet labels are laid on, or nothing when it is refused, which is said.
std::optional<SheetChoice> CheckedSheet(const Options& options,
                                        const std::optional<std::filesystem::path>& user_folder) {
  // The sheets file is read only when a sheet is asked for: a fault in it stops no one else.
  const SheetsFile users = options.sheet.empty() ? SheetsFile{} : UserSheets(user_folder);
  SheetChoice sheet =
      ChooseSheet(options, users, options.sheet.empty() ? GlabelsSheets{} : FoundGlabels(users));
  if (!sheet.error.empty()) {
    std::cerr << "lablox: " << sheet.error << "\n";
    return std::nullopt;
  }
  return sheet;
}

// The target labels go to, or nothing when it is refused, which is said. A target that can
// never take a label is refused now, not found out after the user has typed an address and
// printed into nothing.
std::optional<PrinterTarget> CheckedTarget(const Options& options, const SheetChoice& sheet) {
  std::string why;
  std::optional<PrinterTarget> target = ParsePrinterTarget(options.printer, &why);
  if (!target) {
    RefuseTarget(options.printer, why);
    return std::nullopt;
  }
  target->per_session = !options.printer_named;
  if (options.no_preview) target->unmade_preview = std::exchange(target->preview, {});
  std::optional<std::string> problem = TargetProblem(*target);
  if (!problem && sheet.sheet) problem = WhyNoSheets(*target, SheetAskedBy(options));
  if (problem) {
    RefuseTarget(options.printer, *problem);
    return std::nullopt;
  }
  const JobTargetVerdict asked = JobTargetAtStart(*target, options.printer_timeout);
  if (asked.refusal) {
    RefuseTarget(options.printer, *asked.refusal);
    return std::nullopt;
  }
  if (asked.warning) {
    std::cerr << "lablox: printer target " << ShownName(options.printer) << ": "
              << ShownName(*asked.warning) << "\n";
  }
  return target;
}

// The values are checked as a session checks them: what it would refuse is said, exit 2.
int PrintConfig(const Options& options, const std::optional<std::filesystem::path>& user_folder,
                Files& files) {
  std::cout << "# The settings in effect, and where each came from.\n";
  if (user_folder) {
    const std::filesystem::path path = *user_folder / kSettingsFileName;
    std::cout << "# Settings file: " << ShownName(path.string())
              << (ReadSettingsFile(path).found ? "" : " (there is none)") << "\n";
  } else {
    std::cout << "# Settings file: none (neither XDG_CONFIG_HOME nor HOME is set)\n";
  }
  std::cout << SettingsInEffect(options);
  if (const std::optional<std::string> found = files.Find("RETADDRS.TXT")) {
    const std::filesystem::path path = found->find('/') == std::string::npos
                                           ? files.folder() / *found
                                           : std::filesystem::path(*found);
    std::cout << "# Return address: " << ShownName(path.string()) << "\n";
  } else {
    std::cout << "# Return address: no RETADDRS.TXT in " << ShownName(ReturnAddressFolders(files))
              << "\n";
  }
  std::cout.flush();
  // --sheet list names no sheet to check: it asks for the list.
  const std::optional<SheetChoice> sheet =
      SheetListAsked(options) ? SheetChoice{} : CheckedSheet(options, user_folder);
  return sheet && CheckedTarget(options, *sheet) ? 0 : 2;
}

// In the locale's character set, so that the address given back can be pasted back.
void Report(const ProgramEnd& end, const LocaleCharset& charset) {
  std::string_view rest = end.message;
  while (!rest.empty()) {
    const std::size_t line_end = rest.find('\n');
    std::cerr << "lablox: " << Encoded(rest.substr(0, line_end), charset) << "\n";
    rest = line_end == std::string_view::npos ? std::string_view() : rest.substr(line_end + 1);
  }
  for (const std::string& line : end.given_back) std::cerr << Encoded(line, charset) << "\n";
}

// The book --import and --merge-book work on; without it they cannot run, which is said.
std::optional<OpenedBook> BookForListRun(const Options& options) {
  OpenedBook book =
      OpenAddressBook(options.address_book, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (book.store) return book;
  if (book.path.empty()) {
    std::cerr << "lablox: there is no place for the address book: neither XDG_DATA_HOME nor HOME"
                 " is set (--address-book FILE names one)\n";
  } else {
    std::cerr << "lablox: address book " << ShownName(book.path.string())
              << " cannot be used: " << book.not_used << "\n";
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  Options options = ParseOptions(args);
  if (!options.error.empty()) return Fail(options.error);
  if (options.help) {
    std::cout << UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << kVersion << "\n";
    return 0;
  }
  // The settings file first, the command line over it, and NO_COLOR where neither chose
  // the colours.
  const std::optional<std::filesystem::path> user_folder =
      UserFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  Options settings;
  if (const std::string problem = LoadSettings(user_folder, settings); !problem.empty()) {
    std::cerr << "lablox: " << problem << "\n";
    return 2;
  }
  options = ParseOptions(args, settings);
  ApplyNoColor(std::getenv("NO_COLOR"), options);
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::current_path(ec);
  if (ec) folder = ".";
  Steps file_steps;
  Files files(file_steps, folder, user_folder.value_or(std::filesystem::path()));
  if (options.print_config) return PrintConfig(options, user_folder, files);
  if (SheetListAsked(options)) {
    const SheetsFile users = UserSheets(user_folder);
    if (!users.error.empty()) {
      std::cerr << "lablox: " << users.error << "\n";
      return 2;
    }
    // The words after --sheet list are the text the templates' names or descriptions hold.
    const GlabelsSheets glabels = FoundGlabels(users);
    std::cout << SheetListText(users.templates, options.command_tail)
              << GlabelsListText(glabels.entries, options.command_tail,
                                 SystemPaper(std::getenv("PAPERSIZE"), std::getenv("PAPERCONF")));
    if (!glabels.installed) {
      std::cerr << "lablox: glabels' templates of Avery, Herma, Zweckform and other makers' parts "
                   "are not installed: apt install "
                << kGlabelsPackage << " adds them\n";
    }
    return 0;
  }
  const std::optional<SheetChoice> checked_sheet = CheckedSheet(options, user_folder);
  if (!checked_sheet) return 2;
  const SheetChoice& sheet = *checked_sheet;
  if (!options.import.empty()) {
    std::optional<OpenedBook> book = BookForListRun(options);
    if (!book) return 2;
    return RunListImport(options, *book->store, book->path.string());
  }

  std::optional<PrinterTarget> target = CheckedTarget(options, sheet);
  if (!target) return 2;
  // A return address the printer cannot print is refused before anything is typed.
  if (const std::string refusal = ReturnAddressRefusal(files); !refusal.empty()) {
    std::cerr << "lablox: " << refusal << "\n";
    return 2;
  }
  const PageLook look = PageLookOf(options, sheet);
  if (!options.merge.empty()) return RunListMerge(options, *target, look, files.user_folder());
  if (options.merge_book) {
    std::optional<OpenedBook> book = BookForListRun(options);
    if (!book) return 2;
    return RunListMerge(options, *target, look, files.user_folder(), book->store.get(),
                        book->path.string());
  }

  std::unique_ptr<PrinterPort> printer;
  ToneFanOut speaker;
  std::optional<WavFileSink> recording;
  try {
    printer = OpenPrinterTarget(*target, options.printer_timeout, look);
  } catch (const std::exception& e) {
    return RefuseTarget(options.printer, e.what());
  }
  try {
    if (!options.sound_file.empty()) speaker.Add(recording.emplace(options.sound_file));
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  NoteMissingReturnAddress(files);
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
  const LocaleCharset charset = UserLocaleCharset();
  try {
    TerminalOptions terminal_options;
    terminal_options.locale = charset;
    terminal_options.force_mono = options.mono;
    terminal_options.colour_override = ColourModeNamed(options.colours);
    terminal_options.escape_delay_ms = EscapeDelayMs(std::getenv("ESCDELAY"));
    TerminalBackend terminal(terminal_options);
    Machine machine(MachineParts{terminal, *printer, speaker, folder, options.command_tail,
                                 std::random_device{}(), &tally, files.user_folder(),
                                 book ? book->store.get() : nullptr, !options.no_credits});
    Program program(machine);
    RunProgram(program);
  } catch (const ProgramEnd& end) {
    // The terminal is ours again here, so the message stays readable after the screen goes.
    Report(end, charset);
    status = end.status;
  } catch (const std::exception& e) {
    std::cerr << "lablox: " << e.what() << "\n";
    status = 2;
  }
  // A run the end of the program cut short (F10 or a signal mid-run) goes as a job too,
  // and whatever else the port still holds is written before the summary names it.
  // A stream printer is waited for until it has every byte, or what it never got is counted.
  const long lost = printer->EndRun({});
  FollowStream(*printer, tally);
  tally.RunEnded(lost, lost > 0 ? printer->RefusalReason(PrinterStatus::kIoError) : "");
  printer->Finish();
  FollowStream(*printer, tally);
  // How the last jobs went is worth a wait, but not after an end by signal.
  const std::string jobs_note = status < 128 ? printer->WaitForJobs() : std::string();
  CountLostJobs(*printer, tally);
  CountMissingPages(*printer, tally);
  if (!options.quiet) {
    for (const std::string& line : SummaryLines(tally, ShownName(printer->Where()))) {
      std::cerr << "lablox: " << line << "\n";
    }
    if (!jobs_note.empty()) std::cerr << "lablox: " << jobs_note << "\n";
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
