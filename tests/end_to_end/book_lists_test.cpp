// lablox --import and --merge-book as a user runs them: a list put in the address book and
// printed back from it, the entries a text chooses, the counts, bad records, and books
// that cannot be used.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "addresses/book/sqlite_address_store.h"
#include "support/command_run.h"
#include "support/damaged_book.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

const std::string kList =
    "Name,Company,Street,City,State,Zip,Notation\r\n"
    "Ada Lovelace,Analytical Engines,12 Main Street,Springfield,il,62701-1234,Personal\r\n"
    "\"Babbage, Charles\",,1 Dorset St,London,,,\r\n"
    "Grace Hopper,Navy,1 Pier Road,Arlington,VA,22202,\r\n";
const std::string kBadList =
    "Name,City,State,Zip\n"
    "Ada,Springfield,IL,62701\n"
    "Bob,Town,NY,12a45\n"
    "Dee,Sea,WA,98101\n";

struct BookListsTest : ::testing::Test {
  TempFolder folder{"book-lists"};
  void SetUp() override {
    folder.Write("RETADDRS.TXT", "LABLOX Works\r\n17 Sample Street\r\n");
    folder.Write("list.csv", kList);
  }
  CommandResult Run(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.end(), {"--address-book", "book.db"});
    return RunCommand(LABLOX_BINARY, args, folder.path(), input);
  }
  // The book's entries, as the program would see them at its next start.
  std::vector<BookEntry> Entries() {
    std::string why;
    auto store = SqliteAddressStore::Open(folder / "book.db", why);
    EXPECT_TRUE(store) << why;
    return store ? store->Find("") : std::vector<BookEntry>{};
  }
};

TEST_F(BookListsTest, AListImportedPrintsFromTheBookAsFromItsFile) {
  const CommandResult imported = Run({"--import", "list.csv"});
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.err, "lablox: 3 addresses of list.csv put in the address book book.db\n");
  EXPECT_EQ(Entries().size(), 3u);
  // Again: the same addresses update their entries, they add no copies.
  EXPECT_EQ(Run({"--import", "-"}, kList).status, 0);
  EXPECT_EQ(Entries().size(), 3u);
  const std::vector<std::vector<std::string>> ways = {
      {},
      {"--size", "4x1.5", "--quantity", "2", "--bold"},
      {"--size", "3.5x1", "--single-strike", "/R"},
  };
  for (const std::vector<std::string>& way : ways) {
    std::vector<std::string> from_list = {"--merge", "list.csv", "--printer", "list.prn"};
    std::vector<std::string> from_book = {"--merge-book", "--printer", "book.prn"};
    from_list.insert(from_list.end(), way.begin(), way.end());
    from_book.insert(from_book.end(), way.begin(), way.end());
    const CommandResult list = Run(from_list);
    const CommandResult book = Run(from_book);
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(book.status, 0) << book.err;
    EXPECT_EQ(folder.Read("book.prn"), folder.Read("list.prn")) << from_book.back();
    EXPECT_NE(folder.Read("book.prn").find("Grace Hopper"), std::string::npos);
    std::filesystem::remove(folder / "book.prn");
    std::filesystem::remove(folder / "list.prn");
  }
}

TEST_F(BookListsTest, TheTextChoosesTheEntriesAsThePickListDoes) {
  ASSERT_EQ(Run({"--import", "list.csv"}).status, 0);
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> printed;
  } cases[] = {
      {{"--merge-book", "Love"}, {"Ada Lovelace"}},
      {{"--merge-book=love"}, {"Ada Lovelace"}},
      {{"--merge-book", "NAVY"}, {"Grace Hopper"}},     // the Company
      {{"--merge-book", "lon"}, {"Babbage, Charles"}},  // the City
      {{"--merge-book", "a"}, {"Ada Lovelace", "Babbage, Charles", "Grace Hopper"}},
      {{"--merge-book"}, {"Ada Lovelace", "Babbage, Charles", "Grace Hopper"}},
  };
  const std::vector<std::string> all = {"Ada Lovelace", "Babbage, Charles", "Grace Hopper"};
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--printer", "out.prn"});
    const CommandResult r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string bytes = folder.Read("out.prn");
    for (const std::string& name : all) {
      const bool wanted = std::find(c.printed.begin(), c.printed.end(), name) != c.printed.end();
      EXPECT_EQ(bytes.find(name) != std::string::npos, wanted) << c.args.back() << ": " << name;
    }
    std::filesystem::remove(folder / "out.prn");
  }
  const CommandResult none = Run({"--merge-book", "zzz", "--printer", "out.prn"});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.err,
            "lablox: the address book book.db holds no address whose Name, Company or City "
            "holds \"zzz\"\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "out.prn"));
}

TEST_F(BookListsTest, EachEntryPrintedCountsAsFromTheForm) {
  ASSERT_EQ(Run({"--import", "list.csv"}).status, 0);
  for (const BookEntry& e : Entries()) {
    EXPECT_EQ(e.times_printed, 0) << e.address.fields[0];
    EXPECT_EQ(e.last_printed, "") << e.address.fields[0];
  }
  ASSERT_EQ(Run({"--merge-book", "Love", "--quantity", "3", "--printer", "out.prn"}).status, 0);
  ASSERT_EQ(Run({"--merge-book", "Love", "--size", "3.5x1", "--printer", "out.prn"}).status, 0);
  const std::vector<BookEntry> entries = Entries();
  // One entry a print run, however many labels; the Notation the smaller label leaves out
  // makes no copy of the address.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].address.fields[0], "Ada Lovelace");
  EXPECT_EQ(entries[0].address.fields[8], "Personal");
  EXPECT_EQ(entries[0].times_printed, 2);
  EXPECT_NE(entries[0].last_printed, "");
  EXPECT_EQ(entries[1].times_printed, 0);
  // Nothing taken by the printer, nothing counted.
  ASSERT_EQ(Run({"--merge-book", "Hopper", "--printer", "/dev/full"}).status, 3);
  for (const BookEntry& e : Entries()) {
    EXPECT_EQ(e.times_printed, e.address.fields[0] == "Ada Lovelace" ? 2 : 0);
  }
}

// A run reads the book while it prints: another session writes to the book meanwhile, and
// a kill in the middle of the run loses nothing of either.
TEST_F(BookListsTest, AKillDuringARunFromTheBookLosesNothing) {
  std::string list = "Name,City,State,Zip\n";
  constexpr int kEntries = 2000;
  for (int i = 0; i < kEntries; ++i) {
    list += "Person " + std::to_string(i) + ",Springfield,IL," + std::to_string(10000 + i) + "\n";
  }
  folder.Write("many.csv", list);
  ASSERT_EQ(Run({"--import", "many.csv"}).status, 0);
  // A printer that takes a little and then nothing more: the run waits in the middle.
  const std::filesystem::path fifo = folder / "printer.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int printer = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(printer, 0);
  // A writer of the test's own, so that the program's look at the pipe before it prints
  // does not end the reading.
  const int keep_open = ::open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(keep_open, 0);
  const pid_t run = ::fork();
  ASSERT_GE(run, 0);
  if (run == 0) {
    if (::chdir(folder.path().c_str()) != 0) ::_exit(126);
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd) ::dup2(null, fd);
    ::execl(LABLOX_BINARY, LABLOX_BINARY, "--merge-book", "--address-book", "book.db", "--printer",
            "printer.fifo", "--quiet", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string got;
  char piece[4096];
  while (got.find("Person 5") == std::string::npos) {
    pollfd ready{printer, POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 30000), 1) << "the run sent nothing";
    const ssize_t n = ::read(printer, piece, sizeof piece);
    ASSERT_GT(n, 0);
    got.append(piece, static_cast<std::size_t>(n));
  }
  // Meanwhile another session adds an address, without waiting for the run.
  folder.Write("one.csv", "Name,City\nLate Comer,Elsewhere\n");
  const CommandResult added = Run({"--import", "one.csv"});
  EXPECT_EQ(added.status, 0) << added.err;
  ::kill(run, SIGKILL);
  int status = 0;
  ::waitpid(run, &status, 0);
  ::close(printer);
  ::close(keep_open);
  EXPECT_TRUE(WIFSIGNALED(status));

  std::vector<BookEntry> entries = Entries();
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(kEntries + 1));
  for (const BookEntry& e : entries) EXPECT_EQ(e.times_printed, 0) << e.address.fields[0];
  // A whole run afterwards prints every entry once and counts each.
  const CommandResult again = Run({"--merge-book", "--printer", "out.prn"});
  EXPECT_EQ(again.status, 0) << again.err;
  entries = Entries();
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(kEntries + 1));
  for (const BookEntry& e : entries) EXPECT_EQ(e.times_printed, 1) << e.address.fields[0];
  const std::string printed = folder.Read("out.prn");
  EXPECT_NE(printed.find("Late Comer"), std::string::npos);
  EXPECT_NE(printed.find("Person " + std::to_string(kEntries - 1)), std::string::npos);
}

TEST_F(BookListsTest, BadRecordsAreReportedAsByMergeAndNothingIsImported) {
  folder.Write("bad.csv", kBadList);
  const CommandResult r = Run({"--import", "bad.csv"});
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err,
            "bad.csv:3: field Zip: \"12a45\" has a letter\n"
            "lablox: 1 bad address in bad.csv: nothing put in the address book (--skip-bad "
            "puts the good ones)\n");
  EXPECT_EQ(Entries().size(), 0u);
  const CommandResult skipped = Run({"--import", "bad.csv", "--skip-bad"});
  EXPECT_EQ(skipped.status, 4);
  EXPECT_EQ(skipped.err,
            "bad.csv:3: field Zip: \"12a45\" has a letter\n"
            "lablox: 2 addresses of bad.csv put in the address book book.db\n"
            "lablox: 1 bad address in bad.csv passed over (listed above)\n");
  EXPECT_EQ(Entries().size(), 2u);
  // A list that is no list: as --merge says it.
  folder.Write("noheader.csv", "Ada,Springfield\n");
  const CommandResult unreadable = Run({"--import", "noheader.csv"});
  EXPECT_EQ(unreadable.status, 4);
  EXPECT_TRUE(unreadable.err.starts_with("noheader.csv:1: the first line must name the columns"))
      << unreadable.err;
  const CommandResult missing = Run({"--import", "none.csv"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(missing.err.starts_with("lablox: none.csv: cannot be opened")) << missing.err;
  EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(BookListsTest, WithoutAUsableBookNeitherRuns) {
  const CommandResult no_book =
      RunCommand(LABLOX_BINARY, {"--import", "list.csv", "--no-address-book"}, folder.path());
  EXPECT_EQ(no_book.status, 2);
  EXPECT_EQ(no_book.err,
            "lablox: option --import needs the address book: not with --no-address-book (try "
            "'lablox --help')\n");
  // Not a database: said, status 2, and the file left as it was.
  const std::string text = "not a database, a letter\n";
  folder.Write("book.db", text);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--import", "list.csv"},
        std::vector<std::string>{"--merge-book", "--printer", "out.prn"}}) {
    const CommandResult r = Run(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_EQ(r.err, "lablox: address book book.db cannot be used: it is not an SQLite database\n")
        << args[0];
    EXPECT_EQ(folder.Read("book.db"), text);
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "out.prn"));
}

TEST_F(BookListsTest, ADamagedBookIsNeitherWrittenNorRead) {
  MakeDamagedBook(folder.path(), "book.db");
  const std::string damaged = folder.Read("book.db");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--import", "list.csv"},
        std::vector<std::string>{"--merge-book", "--printer", "out.prn"},
        std::vector<std::string>{"--merge-book", "Person 1", "--printer", "out.prn"}}) {
    SCOPED_TRACE(args[0]);
    const CommandResult r = Run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "lablox: address book book.db cannot be used: it is damaged, and nothing was "
              "written to it; what it still holds can be saved with: sqlite3 book.db .recover | "
              "sqlite3 book.db.recovered\n");
    EXPECT_TRUE(folder.Read("book.db") == damaged) << "the book was changed";
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "out.prn"));
}

TEST_F(BookListsTest, AnEntryTheFormCannotHoldPrintsWithTransliterateAndIsRefusedWithout) {
  ASSERT_EQ(Run({"--import", "list.csv"}).status, 0);
  // Another program writes a name code page 437 lacks letters of.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "book.db").c_str(), &db), SQLITE_OK);
  EXPECT_EQ(
      sqlite3_exec(db, "UPDATE addresses SET name = 'Łukasz Nowak' WHERE name = 'Grace Hopper'",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  const CommandResult refused = Run({"--merge-book=Nowak", "--no-preview"});
  EXPECT_EQ(refused.status, 4) << refused.err;
  EXPECT_NE(refused.err.find(":1: field Name: \"Łukasz Nowak\" has \"Ł\", which the printer "
                             "cannot print\n"),
            std::string::npos)
      << refused.err;
  // Found by the letters the entry has, too.
  const CommandResult printed = Run({"--merge-book=Łukasz", "--no-preview", "--transliterate"});
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_NE(folder.Read("labels.prn").find("Lukasz Nowak"), std::string::npos);
  EXPECT_NE(printed.err.find("lablox: 1 character printed as its nearest letters"),
            std::string::npos)
      << printed.err;
}

}  // namespace
}  // namespace lablox::test
