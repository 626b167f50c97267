// A list edited in place between the check and the second reading (the program's test
// hook holds it there): the run stops at the changed record, before it prints or goes in
// the book, and names its line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "addresses/book/sqlite_address_store.h"
#include "support/spawned_run.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

namespace fs = std::filesystem;

constexpr int kPeople = 100000;

TEST(ListChanged, TheRecordPrintedIsTheRecordChecked) {
  TempFolder folder{"list-changed"};
  folder.Write("RETADDRS.TXT", "LABLOX Works\r\n17 Sample Street\r\n");
  std::string list = "Name,City,State,Zip\n";
  for (int i = 0; i < kPeople; ++i) {
    list += "Person " + std::to_string(i) + ",Springfield,IL," + std::to_string(10000 + i % 90000) +
            "\n";
  }
  const std::size_t edited_at = list.find("Person 90000,");
  ASSERT_NE(edited_at, std::string::npos);
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  const Case cases[] = {
      {{"--merge", "list.csv", "--printer", "out.prn", "--no-preview"},
       "list.csv:90002: the list changed while it printed\n"
       "lablox: 90000 labels (4.0 x 2.0) sent to out.prn\n"},
      {{"--import", "list.csv", "--address-book", "book.db"},
       "list.csv:90002: the list changed while it was put in the address book\n"
       "lablox: 90000 addresses of list.csv put in the address book book.db\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    folder.Write("list.csv", list);
    const fs::path hook = folder / "between.fifo";
    fs::remove(hook);
    ASSERT_EQ(::mkfifo(hook.c_str(), 0600), 0);
    const int input = ::open("/dev/null", O_RDONLY);
    SpawnedRun run(folder.path(), c.args, input, {"LABLOX_TEST_BETWEEN_READS=" + hook.string()});
    ::close(input);
    // The FIFO opens for writing once the program waits on it, its check done.
    int held = -1;
    while (held < 0 && !run.Ended()) {
      held = ::open(hook.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (held < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(held, 0) << "the run never reached its second reading: " << run.Wait().err;
    // The same length, still a good address: only the record's own check can tell.
    {
      std::fstream file(folder / "list.csv", std::ios::in | std::ios::out | std::ios::binary);
      file.seekp(static_cast<std::streamoff>(edited_at));
      file << 'Z';
    }
    ::close(held);
    const CommandResult r = run.Wait();
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err, c.said);
    if (c.args[0] == "--merge") {
      const std::string printed = folder.Read("out.prn");
      EXPECT_NE(printed.find("Person 89999"), std::string::npos);
      EXPECT_EQ(printed.find("Zerson"), std::string::npos);
      EXPECT_EQ(printed.find("Person 90000"), std::string::npos);
    } else {
      std::string why;
      auto book = SqliteAddressStore::Open(folder / "book.db", why);
      ASSERT_TRUE(book) << why;
      EXPECT_EQ(book->Find("").size(), 90000u);
      EXPECT_TRUE(book->Find("Zerson").empty());
      EXPECT_TRUE(book->Find("Person 90000").empty());
    }
  }
}

}  // namespace
}  // namespace lablox::test
