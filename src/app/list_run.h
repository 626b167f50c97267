#pragma once

#include <functional>
#include <memory>
#include <string>

#include "addresses/address_check.h"
#include "addresses/address_record.h"
#include "addresses/record_digests.h"
#include "app/told_text.h"
#include "program/program.h"

namespace lablox {

// Labels for a list of addresses, without the form: for each address the bytes the form
// sends when the address is typed into it and its labels are printed, from the same
// routines, after the start-up and the label job's set-up, and the printer reset that
// ends the program after the last.
struct ListRunSettings {
  int label_size = 1;          // its number in kLabelSizes (platform/label_size.h)
  int quantity = 1;            // labels per address, 1 to 99
  bool bold = false;           // F6 pressed on the menu
  bool single_strike = false;  // F7 pressed on the menu
  bool skip_bad = false;       // print the good records of a list that has bad ones
  // The target prints in real fonts: a label whose address or return address has a
  // character code page 437 lacks has its true text told to the printer before its bytes.
  bool tell_text = false;
  ReturnAddressLines return_address{};  // as read at the start, for the told text
};

// What a run tells its user while it goes; the caller says it on standard error.
class ListRunReport {
 public:
  virtual ~ListRunReport() = default;
  // Something wrong with the list or one record, at a line of it: "field Zip: ...".
  virtual void Problem(long line, const std::string& message) = 0;
  // Something to know about the list that does not stop it (columns passed over).
  virtual void Warning(const std::string& message) = 0;
  // How far the reading has gone: records checked, or records and labels printed.
  virtual void Checked(long /*records*/) {}
  virtual void Printed(long /*records*/, long /*of*/, long /*labels*/) {}
  virtual void Imported(long /*records*/, long /*of*/) {}
  // The record's labels were printed, at least one of them whole.
  virtual void AddressPrinted(const AddressRecord& /*record*/) {}
  // True when the run is to stop before the next address (the user asked it to end).
  virtual bool StopAsked() { return false; }
  // A check of the target's own after the form's, on a record the form takes: it sets the
  // problem of one the target cannot print (the clean look's label it does not fit).
  // While ChecksFurther says so, the check of a list calls it on worker threads, several
  // at once, so it must keep no state but each thread's own.
  virtual void CheckFurther(CheckedAddress& /*checked*/) {}
  // Whether there is a further check: the check of a list then runs it on the machine's
  // cores, the outcomes told in the records' order all the same.
  virtual bool ChecksFurther() const { return false; }
};

// Each call reads the list from its start.
using OpenList = std::function<std::unique_ptr<AddressReader>()>;

struct ListCheck {
  long good = 0;
  long bad = 0;
  bool unreadable = false;           // the list as a whole cannot be read (its problem is reported)
  bool stopped = false;              // the user asked the run to end before the check did
  RecordDigests* digests = nullptr;  // each record's digest, when kept
  // What maps a character code page 437 lacks to its nearest letters, when asked for.
  const Transliteration* transliteration = nullptr;
  // The home country (an alpha-2 code): addresses in it print no country line, and those
  // of the US there go by the form's rules.
  std::string home_country = "US";
  // The records may hold any text (see CheckAddress), at the check and the second reading.
  bool any_text = false;
};

// The first reading: every record checked against the form's rules, each bad one and any
// problem of the list reported; nothing printed. With digests, each record's digest and
// whether it was bad are kept there, for the second reading to know the records it reads
// for the ones checked. StopAsked is asked after each record, as it is told. With a
// transliteration, the records are checked with it, at the check and at the second
// reading; and by the home country given; with any_text, for any text.
ListCheck CheckList(const OpenList& open, int label_size, ListRunReport& report,
                    RecordDigests* digests = nullptr,
                    const Transliteration* transliteration = nullptr,
                    std::string_view home_country = "US", bool any_text = false);

// How a second reading of a checked list went.
enum class ReadAgain { kAsChecked, kChanged, kStopped };

// The second reading of a checked list. take gets each record checked good, with its
// number among them, and returns false to stop there; stop, asked before each record,
// ends it too. A record not as it was checked (its digest differs, when the check kept
// them: "FILE:LINE: the list changed while it " and doing), a record bad now that was good,
// or more or fewer records than the check read, is a list that changed meanwhile, which is
// reported at the record's line and ends the reading before take gets that record. With
// the digests, a record known to be the one checked is not checked again by the report's
// further check: a good one passed it, a bad one is passed over.
ReadAgain ReadCheckedList(
    const OpenList& open, int label_size, const ListCheck& check, ListRunReport& report,
    const std::string& doing,
    const std::function<bool(const AddressRecord&, const CheckedAddress&, long good)>& take,
    const std::function<bool()>& stop = {});

struct ListPrint {
  long addresses = 0;    // printed, each with all its labels
  bool changed = false;  // the list was not what it was at the check (reported)
  bool stopped = false;  // stopped because the user asked
};

// The second reading: the good records printed, as checked. The program's printer must be
// fresh: the run sends the start-up's bytes first. A record that is bad now although the
// check found it good (the file changed in between) stops the run there.
ListPrint PrintList(Program& p, const OpenList& open, const ListRunSettings& settings,
                    const ListCheck& check, ListRunReport& report);

}  // namespace lablox
