// The list run's machine and its words on standard error.
#include "app/list_merge.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "addresses/address_check.h"
#include "addresses/book_reader.h"
#include "addresses/digest_file.h"
#include "addresses/list_file.h"
#include "addresses/list_format.h"
#include "app/clean_fit.h"
#include "app/list_import.h"
#include "app/list_run.h"
#include "app/progress_bar.h"
#include "app/screenless_backend.h"
#include "app/session_summary.h"
#include "app/targets/batching_port.h"
#include "app/told_text.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/monotonic.h"
#include "platform/shown_name.h"
#include "platform/transliteration.h"
#include "printout/pipelined_port.h"
#include "program/printing/return_address.h"
#include "program/program.h"

namespace lablox {

namespace {

volatile std::sig_atomic_t end_signal = 0;

// The first signal asks the run to stop after the address being printed, so that what was
// printed is whole and said; a second one ends the program at once.
extern "C" void AskToEnd(int signal) {
  if (end_signal != 0) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  end_signal = signal;
}

// Without SA_RESTART: a signal ends any wait of the list's reading, which then stops.
StopFlag WatchEndSignals() {
  StopFlag stop;
  stop.asked = &end_signal;
  sigemptyset(&stop.signals);
  struct sigaction action {};
  action.sa_handler = &AskToEnd;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    sigaction(signal, &action, nullptr);
    sigaddset(&stop.signals, signal);
  }
  return stop;
}

// A test hook, read by nothing else: with LABLOX_TEST_BETWEEN_READS naming a FIFO, a run
// waits between its check and its second reading until a writer has opened the FIFO and
// closed it again, so that a test can change the list in between.
void TestHookBetweenReads(const LabloxEnvironment& env) {
  if (!env.between_reads || env.between_reads->empty()) return;
  const int fd = ::open(env.between_reads->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char byte = 0;
  for (;;) {
    const ssize_t n = ::read(fd, &byte, 1);
    if (n > 0 || (n < 0 && errno == EINTR && end_signal == 0)) continue;
    break;
  }
  ::close(fd);
}

// Said when the user stopped the run while the list was being checked.
void SayStoppedInCheck(std::ostream& err, const std::string& name, const char* so) {
  err << "lablox: stopped while checking " << name << ": " << so << "\n";
}

class Silence : public ToneSink {
 public:
  void Play(const Tone& /*tone*/) override {}
};

// A reader with the source it reads.
class ListReading : public AddressReader {
 public:
  explicit ListReading(std::unique_ptr<ListSource> source)
      : source_(std::move(source)), reader_(ReaderFor(*source_)) {}
  bool Next(AddressRecord& record) override { return reader_->Next(record); }
  std::string Warning() const override { return reader_->Warning(); }
  long Line() const override { return reader_->Line(); }

 private:
  std::unique_ptr<ListSource> source_;
  std::unique_ptr<AddressReader> reader_;
};

class StandardErrorReport : public ListRunReport {
 public:
  StandardErrorReport(std::ostream& err, std::string name, ProgressBar& bar)
      : err_(err), name_(std::move(name)), bar_(bar) {}
  void Problem(long line, const std::string& message) override {
    bar_.Clear();
    err_ << name_ << ":" << line << ": " << message << "\n";
  }
  void Warning(const std::string& message) override {
    bar_.Clear();
    err_ << name_ << ":" << message << "\n";
  }
  void Checked(long records) override { bar_.Checking(records); }
  void Printed(long records, long of, long labels) override { bar_.Printing(records, of, labels); }
  void Imported(long records, long of) override { bar_.Importing(records, of); }
  void AddressPrinted(const AddressRecord& record) override {
    if (printed_) printed_(record);
  }
  bool StopAsked() override { return end_signal != 0; }
  // Told of each address printed.
  void OnPrinted(std::function<void(const AddressRecord&)> printed) {
    printed_ = std::move(printed);
  }
  void CheckFurther(CheckedAddress& checked) override {
    if (further_) further_(checked);
  }
  bool ChecksFurther() const override { return static_cast<bool>(further_); }
  void CheckWith(std::function<void(CheckedAddress&)> further) { further_ = std::move(further); }

 private:
  std::ostream& err_;
  std::string name_;
  ProgressBar& bar_;
  std::function<void(const AddressRecord&)> printed_;
  std::function<void(CheckedAddress&)> further_;
};

// The entries printed from the book, counted there as the form counts a print run: one
// more print, now. The printer's batches say only when they are sent whether it took them,
// so the counts wait for the end of the run and are one change; a run the printer refused
// output of counts nothing, as no entry can be known to have reached it whole. The entries
// are kept as runs of ids, which a list printed in the order it came into the book makes
// few.
class BookCounts {
 public:
  explicit BookCounts(AddressStore& store) : store_(store) {}
  void Printed(std::int64_t id) {
    if (!runs_.empty() && runs_.back().last + 1 == id) {
      runs_.back().last = id;
    } else {
      runs_.push_back(IdRun{id, id});
    }
  }
  void Finish(bool printer_took_all) {
    if (printer_took_all) store_.CountPrints(runs_);
    runs_.clear();
  }

 private:
  AddressStore& store_;
  std::vector<IdRun> runs_;
};

std::string Plural(long n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

int RunListMerge(const LabloxEnvironment& env, const Options& options, const PrinterTarget& target,
                 const PageLook& look, const std::filesystem::path& user_folder, AddressStore* book,
                 const std::string& book_name) {
  const std::filesystem::path& folder = env.folder;
  {
    Steps steps;
    if (!Files(steps, folder, user_folder).Find("RETADDRS.TXT")) {
      env.err << "lablox: there is no RETADDRS.TXT in " << ShownName(folder.string())
              << (user_folder.empty() ? std::string()
                                      : " nor in " + ShownName(user_folder.string()))
              << " (any case of the name): no label can print without it, "
              << kReturnAddressFileHolds << "\n";
      return 1;
    }
  }
  std::optional<Transliteration> transliteration;
  try {
    if (options.transliterate) transliteration.emplace();
  } catch (const std::exception& e) {
    env.err << "lablox: " << e.what() << "\n";
    return 2;
  }
  const Transliteration* mapping = transliteration ? &*transliteration : nullptr;
  const StopFlag stop = WatchEndSignals();
  std::unique_ptr<ListFile> list;
  std::unique_ptr<DigestFile> digests;  // a list's records as checked; a book's need none
  std::unique_ptr<BookSnapshot> snapshot;
  BookReader* book_reading = nullptr;  // the reading under way
  std::optional<BookCounts> counts;
  OpenList open;
  std::string name;
  if (book) {
    // The entries as they are now, read from the book as they are printed: the check and
    // the printing read the same ones, whatever another session does meanwhile.
    snapshot = book->Snapshot();
    counts.emplace(*book);
    open = [&] {
      auto reader = std::make_unique<BookReader>(*snapshot, options.merge_book_text);
      book_reading = reader.get();
      return reader;
    };
    name = ShownName(book_name);
  } else {
    try {
      list = std::make_unique<ListFile>(options.merge, stop);
      digests = std::make_unique<DigestFile>(list->DisplayName());
    } catch (const ListUnreadable& e) {
      env.err << "lablox: " << e.what() << "\n";
      return 2;
    } catch (const ListStopped&) {
      return 128 + end_signal;
    }
    open = [&] { return std::make_unique<ListReading>(list->Open()); };
    name = list->DisplayName();
  }
  ProgressBar bar(options.quiet ? -1 : env.err_fd);
  StandardErrorReport report(env.err, name, bar);
  // A target that draws the labels' text takes any; the return address is checked first.
  const bool any_text = DrawsText(target, look);
  Steps read_steps;
  Files read_files(read_steps, folder, user_folder);
  const ReturnAddressLines return_address = ReadReturnAddressLines(read_files);
  if (look.clean()) {
    const CleanFitCheck fit(look, options.merge_size, options.merge_bold, return_address);
    if (const std::string problem = fit.ReturnAddressProblem(); !problem.empty()) {
      const std::optional<std::string> found = read_files.Find("RETADDRS.TXT");
      env.err << "lablox: " << ShownName((folder / found.value_or("RETADDRS.TXT")).string()) << ":"
              << problem << "\n";
      return 2;
    }
    report.CheckWith(fit);
  }
  if (counts) {
    report.OnPrinted([&](const AddressRecord&) { counts->Printed(book_reading->LastId()); });
  }

  OutputTally tally;
  ListPrint printed;
  ListCheck check;
  int status = 0;
  std::unique_ptr<PrinterPort> port;
  std::unique_ptr<BatchingPort> batch;
  try {
    // Printed as it is, the text is not mapped (nor the return address, below).
    check = CheckList(open, options.merge_size, report, digests.get(), mapping, options.country,
                      any_text);
    bar.Clear();
    if (check.stopped || end_signal != 0) {
      if (!options.quiet) SayStoppedInCheck(env.err, name, "nothing printed");
      return 128 + end_signal;
    }
    if (check.unreadable) return 4;
    if (check.bad > 0 && !options.merge_skip_bad) {
      env.err << "lablox: " << Plural(check.bad, "bad address", "bad addresses") << " in " << name
              << ": nothing printed (--skip-bad prints the good ones)\n";
      return 4;
    }
    if (check.good == 0) {
      if (!options.quiet && book && !options.merge_book_text.empty()) {
        env.err << "lablox: the address book " << name << " holds no address whose Name,"
                << " Company or City holds \"" << Shown(options.merge_book_text) << "\"\n";
      } else if (!options.quiet) {
        env.err << "lablox: " << name << " holds no address to print\n";
      }
      return check.bad > 0 ? 4 : 0;
    }
    TestHookBetweenReads(env);
    try {
      port = OpenPrinterTarget(target, options.printer_timeout, look);
    } catch (const std::exception& e) {
      env.err << "lablox: printer target " << ShownName(options.printer) << ": "
              << ShownName(e.what()) << "\n";
      return 2;
    }
    // An emulated printer's work goes on beside the reading of the list.
    if (auto* render = dynamic_cast<RenderPrinterPort*>(port.get())) {
      port.release();
      port = std::make_unique<PipelinedRenderPort>(std::unique_ptr<RenderPrinterPort>(render));
    }
    batch = std::make_unique<BatchingPort>(*port, tally, &MonotonicSeconds);
    ScreenlessBackend backend;
    Silence silence;
    Machine machine(MachineParts{backend, *batch, silence, folder, options.command_tail, 1, &tally,
                                 user_folder, nullptr, true, any_text ? nullptr : mapping});
    Program program(machine);
    ListRunSettings settings;
    settings.label_size = options.merge_size;
    settings.quantity = options.merge_quantity;
    settings.bold = options.merge_bold;
    settings.single_strike = options.merge_single_strike;
    settings.skip_bad = options.merge_skip_bad;
    settings.tell_text = any_text;
    settings.return_address = return_address;
    printed = PrintList(program, open, settings, check, report);
  } catch (const ProgramEnd& end) {
    // The return-address file went between the start and the first label.
    bar.Clear();
    env.err << "lablox: "
            << kMissingReturnAddressFile.substr(1, kMissingReturnAddressFile.size() - 2) << "\n";
    status = end.status;
  } catch (const ListUnreadable& e) {
    bar.Clear();
    env.err << "lablox: " << e.what() << "\n";
    status = 2;
  }
  if (batch) batch->Finish();
  snapshot.reset();  // the book's reading ends before its change
  if (counts) counts->Finish(!tally.Lost());
  bar.Clear();
  if (!options.quiet && batch) {
    for (const std::string& line : SummaryLines(tally, ShownName(batch->Where()))) {
      env.err << "lablox: " << line << "\n";
    }
    if (const std::string note = batch->WaitForJobs(); !note.empty()) {
      env.err << "lablox: " << note << "\n";
    }
    if (check.bad > 0) {
      env.err << "lablox: " << Plural(check.bad, "bad address", "bad addresses") << " in " << name
              << " passed over (listed above)\n";
    }
    if (book && !book->Problem().empty()) {
      env.err << "lablox: address book " << name << ": " << book->Problem() << "\n";
    }
    if (printed.stopped) {
      env.err << "lablox: stopped after " << Plural(printed.addresses, "address", "addresses")
              << " of " << check.good << "\n";
    }
  }
  if (status != 0) return status;
  if (printed.stopped) return 128 + end_signal;
  if (tally.Lost()) return kOutputLostStatus;
  return check.bad > 0 || printed.changed ? 4 : 0;
}

int RunListImport(const LabloxEnvironment& env, const Options& options, AddressStore& book,
                  const std::string& book_name) {
  const StopFlag stop = WatchEndSignals();
  std::unique_ptr<ListFile> list;
  std::unique_ptr<DigestFile> digests;
  try {
    list = std::make_unique<ListFile>(options.import, stop);
    digests = std::make_unique<DigestFile>(list->DisplayName());
  } catch (const ListUnreadable& e) {
    env.err << "lablox: " << e.what() << "\n";
    return 2;
  } catch (const ListStopped&) {
    return 128 + end_signal;
  }
  const std::string& name = list->DisplayName();
  ProgressBar bar(options.quiet ? -1 : env.err_fd);
  StandardErrorReport report(env.err, name, bar);
  const OpenList open = [&] { return std::make_unique<ListReading>(list->Open()); };
  ListCheck check;
  ListImport imported;
  try {
    // Checked as for the label with every field, so that the Notation is kept; the book
    // keeps any text, as the list has it.
    check = CheckList(open, 1, report, digests.get(), nullptr, options.country, true);
    bar.Clear();
    if (check.stopped || end_signal != 0) {
      if (!options.quiet) SayStoppedInCheck(env.err, name, "nothing put in the address book");
      return 128 + end_signal;
    }
    if (check.unreadable) return 4;
    if (check.bad > 0 && !options.merge_skip_bad) {
      env.err << "lablox: " << Plural(check.bad, "bad address", "bad addresses") << " in " << name
              << ": nothing put in the address book (--skip-bad puts the good ones)\n";
      return 4;
    }
    TestHookBetweenReads(env);
    imported = ImportList(book, open, check, report);
  } catch (const ListUnreadable& e) {
    bar.Clear();
    env.err << "lablox: " << e.what() << "\n";
    return 2;
  }
  bar.Clear();
  if (imported.lost) {
    env.err << "lablox: address book " << ShownName(book_name) << ": " << book.Problem() << "; "
            << Plural(imported.addresses, "address", "addresses") << " of " << name
            << " put in it before\n";
    return 2;
  }
  if (imported.stopped) {
    if (!options.quiet) {
      env.err << "lablox: stopped after " << Plural(imported.addresses, "address", "addresses")
              << " of " << check.good << " put in the address book " << book_name << "\n";
    }
    return 128 + end_signal;
  }
  if (!options.quiet) {
    env.err << "lablox: " << Plural(imported.addresses, "address", "addresses") << " of " << name
            << " put in the address book " << book_name << "\n";
    if (check.bad > 0) {
      env.err << "lablox: " << Plural(check.bad, "bad address", "bad addresses") << " in " << name
              << " passed over (listed above)\n";
    }
  }
  return check.bad > 0 || imported.changed ? 4 : 0;
}

}  // namespace lablox
