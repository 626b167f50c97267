#include "app/list_run.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

#include "addresses/address_check.h"
#include "addresses/list_source.h"
#include "addresses/record_digest.h"
#include "app/ordered_batches.h"
#include "program/command_line.h"
#include "program/entry/address_block.h"
#include "program/keys/emphasis_keys.h"
#include "program/printing/print_run.h"
#include "program/printing/return_address.h"
#include "program/stages.h"
#include "program/stages/alignment_prompt.h"
#include "program/stages/menu_loop.h"
#include "program/stages/start_label_job.h"

namespace lablox {

namespace {

// A record read and checked by the form's rules, its further check to come.
struct ReadRecord {
  CheckedAddress checked;
  std::uint64_t digest = 0;
};

// Records in the order read: the first count are the batch's, the rest kept for reuse.
struct CheckBatch {
  std::vector<ReadRecord> records;
  std::size_t count = 0;
};

// Enough records a batch that handing it over costs little beside its fits, few enough
// that the batches out at once stay small.
constexpr std::size_t kCheckBatch = 256;

// A worker a core, up to 16: each keeps fonts of its own, under a megabyte.
unsigned CheckWorkers() {
  return std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
}

// What the check keeps of a record for the second reading: its digest, whose lowest bit
// says instead whether the check found the record bad, so that a record read again as it
// was checked need not be checked again by the target (a change that keeps the other 63
// bits is one in 2^63).
std::uint64_t Kept(std::uint64_t digest, bool bad) {
  return (digest & ~std::uint64_t{1}) | (bad ? 1u : 0u);
}
bool SameRecord(std::uint64_t kept, std::uint64_t digest) {
  return (kept & ~std::uint64_t{1}) == (digest & ~std::uint64_t{1});
}
bool KeptBad(std::uint64_t kept) {
  return (kept & 1u) != 0;
}

// The record's outcome told; false when the user asked the check to end there.
bool Tell(ListCheck& check, const ReadRecord& read, ListRunReport& report) {
  const CheckedAddress& checked = read.checked;
  if (checked.problem.empty()) {
    ++check.good;
  } else {
    ++check.bad;
    report.Problem(checked.problem_line, checked.problem);
  }
  if (check.digests) check.digests->Add(Kept(read.digest, !checked.problem.empty()));
  report.Checked(check.good + check.bad);
  if (report.StopAsked()) {
    check.stopped = true;
    return false;
  }
  return true;
}

// Reads the next record and checks it by the form's rules; false at the list's end.
using ReadNext = std::function<bool(ReadRecord&)>;

void CheckOneByOne(const ReadNext& read, ListCheck& check, ListRunReport& report) {
  ReadRecord record;
  while (read(record)) {
    if (record.checked.problem.empty()) report.CheckFurther(record.checked);
    if (!Tell(check, record, report)) return;
  }
}

// The further checks of batches of records on worker threads while the next records are
// read, each batch's outcomes told as it comes back, in order. What ends the reading (a
// list that cannot be read further, a stop) is thrown once the records before it are told.
void CheckInBatches(const ReadNext& read, ListCheck& check, ListRunReport& report) {
  const auto further = [&report](CheckBatch& batch) {
    for (std::size_t i = 0; i < batch.count; ++i) {
      CheckedAddress& checked = batch.records[i].checked;
      if (checked.problem.empty()) report.CheckFurther(checked);
    }
  };
  const unsigned workers = CheckWorkers();
  const std::size_t most_out = 2 * std::size_t{workers};
  OrderedBatches<CheckBatch> batches(workers, further);
  std::vector<CheckBatch> spare;
  bool more = true;
  std::exception_ptr ended;
  const auto fill = [&](CheckBatch& batch) {
    batch.count = 0;
    try {
      while (batch.count < kCheckBatch) {
        if (batch.records.size() == batch.count) batch.records.emplace_back();
        if (!read(batch.records[batch.count])) {
          more = false;
          return;
        }
        ++batch.count;
      }
    } catch (const ListError&) {
      ended = std::current_exception();
      more = false;
    } catch (const ListStopped&) {
      ended = std::current_exception();
      more = false;
    }
  };
  const auto tell = [&](const CheckBatch& batch) {
    for (std::size_t i = 0; i < batch.count; ++i) {
      if (!Tell(check, batch.records[i], report)) return false;
    }
    return true;
  };
  for (;;) {
    if (more && batches.Out() < most_out) {
      CheckBatch batch;
      if (!spare.empty()) {
        batch = std::move(spare.back());
        spare.pop_back();
      }
      fill(batch);
      if (!more && batches.Out() == 0) {
        // A list of one batch is checked here, with no thread started for it.
        further(batch);
        if (!tell(batch)) return;
        break;
      }
      if (batch.count > 0) batches.Give(std::move(batch));
      continue;
    }
    if (batches.Out() == 0) break;
    CheckBatch batch = batches.Take();
    if (!tell(batch)) return;
    spare.push_back(std::move(batch));
  }
  if (ended) std::rethrow_exception(ended);
}

}  // namespace

ListCheck CheckList(const OpenList& open, int label_size, ListRunReport& report,
                    RecordDigests* digests, const Transliteration* transliteration,
                    std::string_view home_country, bool any_text) {
  ListCheck check;
  check.digests = digests;
  check.transliteration = transliteration;
  check.home_country = home_country;
  check.any_text = any_text;
  try {
    const std::unique_ptr<AddressReader> reader = open();
    AddressRecord record;
    bool warned = false;
    const ReadNext read = [&](ReadRecord& out) {
      if (!reader->Next(record)) return false;
      if (!warned) {
        warned = true;
        if (const std::string warning = reader->Warning(); !warning.empty()) {
          report.Warning(warning);
        }
      }
      CheckAddress(record, label_size, out.checked, transliteration, home_country, any_text);
      if (digests) out.digest = DigestOf(record);
      return true;
    };
    if (report.ChecksFurther()) {
      CheckInBatches(read, check, report);
    } else {
      CheckOneByOne(read, check, report);
    }
  } catch (const ListError& e) {
    check.unreadable = true;
    report.Problem(e.line, e.what());
  } catch (const ListStopped&) {
    check.stopped = true;
  }
  return check;
}

ReadAgain ReadCheckedList(
    const OpenList& open, int label_size, const ListCheck& check, ListRunReport& report,
    const std::string& doing,
    const std::function<bool(const AddressRecord&, const CheckedAddress&, long good)>& take,
    const std::function<bool()>& stop) {
  long good = 0;
  long bad = 0;
  const std::string changed = "the list changed while it " + doing;
  if (check.digests) check.digests->Rewind();
  try {
    const std::unique_ptr<AddressReader> reader = open();
    AddressRecord record;
    CheckedAddress checked;
    std::uint64_t digest = 0;
    while (reader->Next(record)) {
      if (stop && stop()) return ReadAgain::kStopped;
      if (check.digests &&
          (!check.digests->Next(digest) || !SameRecord(digest, DigestOf(record)))) {
        report.Problem(record.line, changed);
        return ReadAgain::kChanged;
      }
      if (check.digests && KeptBad(digest)) {
        ++bad;  // as checked: passed over
        continue;
      }
      CheckAddress(record, label_size, checked, check.transliteration, check.home_country,
                   check.any_text);
      // A record known to be one the check found good passed the target's check then.
      if (checked.problem.empty() && !check.digests) report.CheckFurther(checked);
      if (!checked.problem.empty()) {
        // Checked good, bad now, or more bad ones than there were: not the list checked.
        if (++bad > check.bad) {
          report.Problem(checked.problem_line,
                         checked.problem + " (the list changed while it was read)");
          return ReadAgain::kChanged;
        }
        continue;
      }
      if (++good > check.good) {
        report.Problem(record.line, "the list has more addresses than when it was checked");
        return ReadAgain::kChanged;
      }
      if (!take(record, checked, good)) return ReadAgain::kStopped;
    }
    if (good < check.good || (check.digests && check.digests->Next(digest))) {
      report.Problem(reader->Line(), "the list has fewer addresses than when it was checked");
      return ReadAgain::kChanged;
    }
  } catch (const ListError& e) {
    report.Problem(e.line, std::string(e.what()) + " (" + changed + ")");
    return ReadAgain::kChanged;
  } catch (const ListStopped&) {
    return ReadAgain::kStopped;
  }
  return ReadAgain::kAsChecked;
}

namespace {

// What the user does on the way to the first label: the program starts (ESC O), F6 and F7
// are pressed on the menu when asked for, the switch is read, the size is chosen and the
// printer set up for it; the return address is read as the first print run reads it.
void StartListRun(Program& p, const ListRunSettings& settings) {
  StartUp(p);
  if (settings.bold) ToggleBold(p);
  if (settings.single_strike) ToggleDoubleStrike(p);
  ParseCommandLine(p);
  ChooseLabelSize(p.s, settings.label_size);
  StartLabelJob(p);
  ReadReturnAddress(p);
}

// One address as the form leaves it and its labels as a print run sends them. The form's
// first four lines close up, the empty ones first, as the user is told to type them for a
// better looking label (the fields themselves, for the book, stay as they are); an address
// by its country's rules prints its own lines.
void PrintAddress(Program& p, const CheckedAddress& address, int quantity) {
  State& s = p.s;
  for (int i = 1; i <= 9; ++i)
    s.AddressLines[static_cast<std::size_t>(i)] = address.lines[static_cast<std::size_t>(i)];
  s.GivenAddresseeLines.clear();
  s.AddressCountry = address.country;
  s.AddressStreet2 = address.street2;
  CompleteAddress(s);
  if (!address.given_lines.empty()) {
    s.GivenAddresseeLines = address.given_lines;
    CompleteAddress(s);
  } else {
    // Centred as the form centres them: LongestLine stays the form's.
    for (std::size_t i = 1; i <= 4; ++i) {
      if (s.AddressLines[i].find_first_not_of(' ') != std::string::npos) {
        s.GivenAddresseeLines.push_back(s.AddressLines[i]);
      }
    }
    s.GivenAddresseeLines.push_back(s.AddressLines[10]);
  }
  s.LabelQuantity = quantity;
  s.LabelsPrinted = 0;
  DisablePaperOutDetector(p);
  PrintLabels(p);
}

}  // namespace

ListPrint PrintList(Program& p, const OpenList& open, const ListRunSettings& settings,
                    const ListCheck& check, ListRunReport& report) {
  ListPrint result;
  StartListRun(p, settings);
  long labels = 0;
  bool told = false;  // the printer was told a text, which holds until it is told another
  const ReadAgain read = ReadCheckedList(
      open, settings.label_size, check, report, "printed",
      [&](const AddressRecord& record, const CheckedAddress& checked, long) {
        const int incomplete = p.m.printer().tally().incomplete;
        if (settings.tell_text && (checked.has_text || settings.return_address.beyond)) {
          p.m.printer().LabelTextIs(std::make_shared<const CleanLabelText>(
              ToldTextOf(settings.return_address, checked, settings.label_size, settings.bold)));
          told = true;
        } else if (told) {
          p.m.printer().LabelTextIs(nullptr);
          told = false;
        }
        PrintAddress(p, checked, settings.quantity);
        if (p.m.printer().tally().incomplete - incomplete < settings.quantity) {
          report.AddressPrinted(record);
        }
        p.m.printer().AddressTransliterated(checked.transliterated);
        ++result.addresses;
        labels += settings.quantity;
        report.Printed(result.addresses, check.good, labels);
        return true;
      },
      [&] { return report.StopAsked(); });
  result.changed = read == ReadAgain::kChanged;
  result.stopped = read == ReadAgain::kStopped;
  // The program's end, as after the last continue prompt.
  ResetPrinter(p);
  return result;
}

}  // namespace lablox
