// The check of a list with a further check, which runs on worker threads, tells every
// record's outcome in the records' order, as the check one record at a time does: the
// same problems at the same lines, the progress record by record, the digests in order,
// and a list that breaks off or a stop ends it where it did.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "addresses/list_source.h"
#include "addresses/record_digest.h"
#include "addresses/record_digests.h"
#include "app/list_run.h"

namespace lablox::test {
namespace {

// How a made list ends after its records: at its end, a line it cannot read, or a stop
// that came while the reading waited.
enum class Ending { kEnd, kListError, kStopped };

// A list of records 1 to count, record i on line i + 1 (after the header): the ones in
// wide a Name the further check refuses, the ones in bad a Zip the form refuses.
struct MadeList {
  long count = 0;
  std::set<long> wide;
  std::set<long> bad;
  Ending ending = Ending::kEnd;

  AddressRecord Record(long i) const {
    AddressRecord record;
    record.line = i + 1;
    const std::string name = (wide.contains(i) ? "Wide " : "Person ") + std::to_string(i);
    record.fields[kNameField] = name;
    record.fields[kCityField] = "Town " + std::to_string(i % 7);
    record.fields[kZipField] = bad.contains(i) ? "12a45" : std::to_string(10000 + i);
    for (int field : {kNameField, kCityField, kZipField}) {
      record.lines[static_cast<std::size_t>(field)] = record.line;
    }
    return record;
  }

  OpenList Open() const {
    struct Reader : AddressReader {
      explicit Reader(const MadeList& made) : list(made) {}
      bool Next(AddressRecord& record) override {
        if (next > list.count) {
          if (list.ending == Ending::kListError) throw ListError(next + 1, "the list breaks off");
          if (list.ending == Ending::kStopped) throw ListStopped();
          return false;
        }
        record = list.Record(next++);
        return true;
      }
      std::string Warning() const override { return "column Fax passed over"; }
      long Line() const override { return next; }
      const MadeList& list;
      long next = 1;
    };
    return [this] { return std::make_unique<Reader>(*this); };
  }
};

// What a check told, in one list in the order told; the further check refuses a Name that
// begins "Wide", on whatever thread it is called.
struct OrderReport : ListRunReport {
  explicit OrderReport(bool batched) : further(batched) {}
  void Problem(long line, const std::string& message) override {
    told.push_back(std::to_string(line) + ": " + message);
  }
  void Warning(const std::string& message) override { told.push_back("warning: " + message); }
  void Checked(long records) override { checked.push_back(records); }
  bool StopAsked() override { return stop_after > 0 && checked.back() >= stop_after; }
  void CheckFurther(CheckedAddress& checked_address) override {
    const std::string& name = checked_address.lines[kNameField];
    // The first record is slow, so that with several workers the batches after its own
    // are done before it is.
    if (checked_address.problem_line == 2)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (name.starts_with("Wide")) checked_address.problem = "field Name: too wide";
    ++further_checks;
  }
  bool ChecksFurther() const override { return further; }

  bool further;
  long stop_after = 0;  // told records after which the user asks to stop; 0: never
  std::vector<std::string> told;
  std::vector<long> checked;
  std::atomic<long> further_checks{0};
};

// What the check of the list is to tell, the first told records of it.
std::vector<std::string> Expected(const MadeList& list, long told) {
  std::vector<std::string> out = {"warning: column Fax passed over"};
  for (long i = 1; i <= told; ++i) {
    const std::string line = std::to_string(i + 1) + ": ";
    if (list.bad.contains(i)) {
      out.push_back(line + "field Zip: \"12a45\" has a letter");
    } else if (list.wide.contains(i)) {
      out.push_back(line + "field Name: too wide");
    }
  }
  if (told == 0) out.clear();
  return out;
}

TEST(ListCheckOrder, TellsEveryRecordInOrderWhereverItsCheckRan) {
  struct Case {
    const char* what;
    MadeList list;
    long stop_after = 0;
    long told;  // records the check tells
    bool unreadable = false;
    bool stopped = false;
  };
  const Case cases[] = {
      {"many batches, bad ones at the ends and where batches meet",
       {5000, {1, 256, 257, 4999, 5000}, {2, 2500}},
       0,
       5000},
      {"a list of one batch", {10, {3}, {7}}, 0, 10},
      {"a list of no record", {0, {}, {}}, 0, 0},
      {"the list breaks off after many records",
       {3000, {700, 2999}, {1500}, Ending::kListError},
       0,
       3000,
       true},
      {"the user stops the check", {5000, {999, 1001}, {600}}, 1000, 1000, false, true},
      {"a stop ends the reading's wait",
       {2000, {5, 1999}, {}, Ending::kStopped},
       0,
       2000,
       false,
       true},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<std::uint64_t>> digests;
    for (const bool further : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (further ? ", batched" : ", one by one"));
      OrderReport report(further);
      report.stop_after = c.stop_after;
      DigestsInMemory kept;
      const ListCheck check = CheckList(c.list.Open(), 1, report, &kept);
      std::vector<std::string> expected = Expected(c.list, c.told);
      if (c.unreadable)
        expected.push_back(std::to_string(c.list.count + 2) + ": the list breaks off");
      EXPECT_EQ(report.told, expected);
      long bad = 0;
      for (long i = 1; i <= c.told; ++i) bad += c.list.bad.contains(i) || c.list.wide.contains(i);
      EXPECT_EQ(check.bad, bad);
      EXPECT_EQ(check.good, c.told - bad);
      EXPECT_EQ(check.unreadable, c.unreadable);
      EXPECT_EQ(check.stopped, c.stopped);
      // The progress goes record by record, each told once.
      ASSERT_EQ(report.checked.size(), static_cast<std::size_t>(c.told));
      for (std::size_t i = 0; i < report.checked.size(); ++i) {
        ASSERT_EQ(report.checked[i], static_cast<long>(i + 1));
      }
      // Each record told has what the check keeps of it, the same in both ways.
      digests.emplace_back();
      for (std::uint64_t d = 0; kept.Next(d);) digests.back().push_back(d);
      EXPECT_EQ(digests.back().size(), static_cast<std::size_t>(c.told));
    }
    EXPECT_EQ(digests.front(), digests.back());
  }
}

// The second reading of a list checked in batches finds it the list checked: with the
// digests each record is known for the one checked and not checked again by the target;
// without them, every good one is, and one that became bad ends the reading there.
TEST(ListCheckOrder, TheSecondReadingTakesTheGoodRecordsAsChecked) {
  const MadeList list{3000, {10, 2000}, {1200}};
  for (const bool digests : {true, false}) {
    SCOPED_TRACE(digests ? "with digests" : "without");
    OrderReport report(true);
    DigestsInMemory kept;
    const ListCheck check = CheckList(list.Open(), 1, report, digests ? &kept : nullptr);
    ASSERT_EQ(check.good, 2997);
    report.further_checks = 0;
    std::vector<long> taken;
    const auto take = [&](const AddressRecord& record, const CheckedAddress&, long good) {
      taken.push_back(record.line);
      return good == static_cast<long>(taken.size());
    };
    EXPECT_EQ(ReadCheckedList(list.Open(), 1, check, report, "printed", take),
              ReadAgain::kAsChecked);
    ASSERT_EQ(taken.size(), 2997u);
    EXPECT_EQ(taken.front(), 2);
    EXPECT_EQ(taken.back(), 3001);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), 11), 0);  // record 10, refused
    EXPECT_EQ(report.further_checks, digests ? 0 : 2999);
    // A good record made one the target refuses.
    MadeList changed = list;
    changed.wide.insert(5);
    taken.clear();
    report.told.clear();
    EXPECT_EQ(ReadCheckedList(changed.Open(), 1, check, report, "printed", take),
              ReadAgain::kChanged);
    // Without them the reading sees more bad records than the check found at the first
    // one past their number.
    EXPECT_EQ(taken.size(), digests ? 4u : 1996u);
    EXPECT_EQ(report.told, std::vector<std::string>{
                               digests ? "6: the list changed while it printed"
                                       : "2001: field Name: too wide (the list changed while "
                                         "it was read)"});
  }
}

}  // namespace
}  // namespace lablox::test
