// The address book with the built program: a label printed, the program started again,
// the address picked back with F11 (or Alt+A) and printed again, byte for byte; a book
// that cannot be used; and no book at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "addresses/book/sqlite_address_store.h"
#include "support/damaged_book.h"
#include "support/label_session.h"
#include "support/pty_session.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kF11 = "\x1b[23~";

struct BookSessions {
  TempFolder home{"e2e_book_home"};
  TempFolder work{"e2e_book_work"};
  BookSessions() {
    fs::copy_file(fs::path(LABLOX_DEMO_DIR) / "RETADDRS.TXT", work / "RETADDRS.TXT");
  }
  fs::path Book() const { return home.path() / ".local/share/lablox/addresses.db"; }
  PtySession::Setup Setup(std::vector<std::string> args = {}) const {
    args.insert(args.begin(), "--no-sound");
    PtySession::Setup setup{.program = LABLOX_BINARY, .args = args, .folder = work.path().string()};
    setup.env.push_back("HOME=" + home.path().string());
    return setup;
  }
};

// From the label-size menu to the addressee form of the 4.0 x 2.0 label.
bool ToTheForm(PtySession& s) {
  if (!s.WaitForText(9, 25, kMenuItem1)) return false;
  s.Send("\r");
  if (!s.WaitForText(13, 23, "State  :")) return false;
  s.Drain(0.3);
  return true;
}

// Esc on the menu, through the closing credits to the end.
int QuitFromTheMenu(PtySession& s) {
  if (!s.WaitForText(9, 25, kMenuItem1)) return -1;
  s.Send("\x1b");
  if (s.WaitForText(23, 27, " PRESS any key to go to DOS ", 30)) s.Send(" ");
  return s.Wait(10).value_or(-1);
}

TEST(EndToEndAddressBook, APrintedAddressIsPickedBackInTheNextSessionAndPrintsTheSame) {
  BookSessions sessions;
  {
    PtySession s(sessions.Setup());
    ASSERT_TRUE(ToTheForm(s));
    ASSERT_TRUE(PrintFromTheForm(s, 1));
    EXPECT_EQ(Leave(s), 0);
  }
  ASSERT_TRUE(fs::exists(sessions.Book()));
  const std::string first = sessions.work.Read("labels.prn");
  {
    PtySession s(sessions.Setup());
    ASSERT_TRUE(ToTheForm(s));
    EXPECT_EQ(s.Text(8, 31, 3), "   ");  // a new session starts with an empty form
    // Alt+A opens the list too; Esc closes it.
    s.Send(
        "\x1b"
        "a");
    ASSERT_TRUE(s.WaitForText(5, 14, "Find: "));
    EXPECT_TRUE(s.WaitForText(7, 14, "Ada Lovelace          Analytical Engines Springfield"));
    s.Send("\x1b");
    ASSERT_TRUE(s.WaitFor([](PtySession& t) { return t.Text(5, 14, 6) != "Find: "; }));
    s.Send(kF11);
    ASSERT_TRUE(s.WaitForText(7, 14, "Ada Lovelace"));
    s.Send("\r");
    ASSERT_TRUE(s.WaitForText(15, 37, "Personal"));
    EXPECT_EQ(s.Text(8, 31, 12), "Ada Lovelace");
    EXPECT_EQ(s.Text(13, 43, 5), "62701");
    ASSERT_TRUE(PrintFromTheForm(s, 1));
    EXPECT_EQ(Leave(s), 0);
  }
  // The second session's labels.prn, its first kept as labels-previous.prn: the same bytes.
  EXPECT_EQ(sessions.work.Read("labels-previous.prn"), first);
  EXPECT_EQ(sessions.work.Read("labels.prn"), first);
  std::string why;
  auto book = SqliteAddressStore::Open(sessions.Book(), why);
  ASSERT_TRUE(book) << why;
  const std::vector<BookEntry> entries = book->Find("");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].times_printed, 2);
  EXPECT_EQ(entries[0].address.fields[3], "12 Main Street");
}

TEST(EndToEndAddressBook, ABookThatCannotBeUsedIsSaidAtTheEndAndLeftAlone) {
  BookSessions sessions;
  sessions.work.Write("notes.db", "not a database\n");
  PtySession s(sessions.Setup({"--address-book", "notes.db"}));
  ASSERT_TRUE(ToTheForm(s));
  s.Send(kF11);
  s.Send("Ann");
  ASSERT_TRUE(s.WaitForText(8, 31, "Ann"));
  EXPECT_NE(s.Text(5, 14, 6), "Find: ");
  s.Send("\x1b");
  EXPECT_EQ(QuitFromTheMenu(s), 0);
  EXPECT_EQ(AfterTheScreen(s),
            "lablox: address book notes.db not used: it is not an SQLite database\n");
  EXPECT_EQ(sessions.work.Read("notes.db"), "not a database\n");
}

// A damaged book is not used: the labels print as without a book, F11 opens no list from
// it, nothing is written to it, and the end says how to save what it holds.
TEST(EndToEndAddressBook, ADamagedBookIsNotUsedAndLeftAsItIs) {
  BookSessions sessions;
  MakeDamagedBook(sessions.work.path(), "notes.db");
  const std::string damaged = sessions.work.Read("notes.db");
  PtySession s(sessions.Setup({"--address-book", "notes.db"}));
  ASSERT_TRUE(ToTheForm(s));
  s.Send(kF11);
  s.Send("Per");
  ASSERT_TRUE(s.WaitForText(8, 31, "Per"));
  EXPECT_NE(s.Text(5, 14, 6), "Find: ");
  ASSERT_TRUE(PrintFromTheForm(s, 1));
  EXPECT_EQ(Leave(s), 0);
  EXPECT_EQ(AfterTheScreen(s).substr(AfterTheScreen(s).find("lablox: address book")),
            "lablox: address book notes.db not used: it is damaged, and nothing was written to "
            "it; what it still holds can be saved with: sqlite3 notes.db .recover | sqlite3 "
            "notes.db.recovered\n");
  EXPECT_TRUE(sessions.work.Read("notes.db") == damaged) << "the book was changed";
  EXPECT_NE(sessions.work.Read("labels.prn").find("PerAda Lovelace"), std::string::npos);
}

TEST(EndToEndAddressBook, WithNoAddressBookNothingIsReadOrSaved) {
  BookSessions sessions;
  {
    PtySession s(sessions.Setup({"--no-address-book"}));
    ASSERT_TRUE(ToTheForm(s));
    s.Send(kF11);
    ASSERT_TRUE(PrintFromTheForm(s, 1));
    EXPECT_EQ(Leave(s), 0);
  }
  EXPECT_FALSE(fs::exists(sessions.home.path() / ".local"));
}

}  // namespace
}  // namespace lablox::test
