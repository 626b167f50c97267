// --merge and --import given lists without end: a record that never ends is refused at
// its line, and one SIGINT or SIGTERM ends the run wherever its reading is, a wait for a
// pipe that sends nothing included.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/command_run.h"
#include "support/spawned_run.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

namespace fs = std::filesystem;

struct ListStopTest : ::testing::Test {
  TempFolder folder{"list-stop"};
  void SetUp() override {
    folder.Write("RETADDRS.TXT", "LABLOX Works\r\n17 Sample Street\r\n");
    // The test writes into pipes the program may have left.
    ::signal(SIGPIPE, SIG_IGN);
  }
};

// The options of a run of each kind on the list, printing or putting nothing.
std::vector<std::string> RunOn(const std::string& kind, const std::string& list) {
  if (kind == "--merge") return {"--merge", list, "--printer", "out.prn", "--no-preview"};
  return {"--import", list, "--address-book", "book.db"};
}

TEST_F(ListStopTest, ARecordWithoutEndIsRefusedAtItsLine) {
  // A file of 2 GB of zero bytes after its header, which holds no disk.
  {
    folder.Write("huge.csv", "Name,City\nAda,");
    const int fd = ::open((folder / "huge.csv").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{2} << 30), 0);
    ::close(fd);
  }
  struct Case {
    const char* list;
    const char* said;
  };
  for (const Case& c : {Case{"/dev/zero", "/dev/zero:1"}, Case{"huge.csv", "huge.csv:2"}}) {
    for (const std::string kind : {"--merge", "--import"}) {
      SCOPED_TRACE(std::string(c.list) + " " + kind);
      const CommandResult r = RunCommand(LABLOX_BINARY, RunOn(kind, c.list), folder.path());
      EXPECT_EQ(r.status, 4);
      EXPECT_EQ(r.err, std::string(c.said) +
                           ": more than 16 MB without the end of a record: is it a list of "
                           "addresses?\n");
      EXPECT_FALSE(fs::exists(folder / "out.prn"));
    }
  }
}

// Bytes in the pipe not yet read by the program.
int Unread(int fd) {
  int n = -1;
  ::ioctl(fd, FIONREAD, &n);
  return n;
}

TEST_F(ListStopTest, OneSignalEndsTheReadingWhereverItIs) {
  struct Signal {
    int number;
    const char* name;
  };
  for (const Signal sig : {Signal{SIGINT, "SIGINT"}, Signal{SIGTERM, "SIGTERM"}}) {
    for (const std::string kind : {"--merge", "--import"}) {
      for (const bool stalled : {true, false}) {
        SCOPED_TRACE(std::string(sig.name) + " " + kind +
                     (stalled ? " in a record the pipe never ends" : " in endless records"));
        int pipe_fds[2];
        ASSERT_EQ(::pipe(pipe_fds), 0);
        SpawnedRun run(folder.path(), RunOn(kind, "-"), pipe_fds[0]);
        ::close(pipe_fds[0]);
        const int to_list = pipe_fds[1];
        std::atomic<long> written{0};
        std::thread writer;
        const std::string start = "Name,City\n";
        ASSERT_EQ(::write(to_list, start.data(), start.size()), static_cast<ssize_t>(start.size()));
        if (stalled) {
          // Half a record, and then the pipe stays open and sends nothing.
          ASSERT_EQ(::write(to_list, "Ada,Spri", 8), 8);
          while (Unread(to_list) > 0 && !run.Ended()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
        } else {
          // Records as fast as the program takes them, until it is gone.
          writer = std::thread([&] {
            std::string records;
            for (int i = 0; i < 1000; ++i) records += "Person " + std::to_string(i) + ",Town\n";
            for (;;) {
              const ssize_t n = ::write(to_list, records.data(), records.size());
              if (n <= 0) return;
              written += n;
            }
          });
          // Well past what the pipe holds: the program is reading them.
          while (written < (4L << 20) && !run.Ended()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
        }
        ASSERT_FALSE(run.Ended()) << "the run ended before the signal";
        ::kill(run.pid(), sig.number);
        const CommandResult r = run.Wait();
        ::close(to_list);
        if (writer.joinable()) writer.join();
        EXPECT_EQ(r.status, 128 + sig.number);
        EXPECT_EQ(r.err, kind == "--merge"
                             ? "lablox: stopped while checking stdin: nothing printed\n"
                             : "lablox: stopped while checking stdin: nothing put in the "
                               "address book\n");
        EXPECT_FALSE(fs::exists(folder / "out.prn"));
      }
    }
  }
}

// The clean look's check runs its fits on worker threads: a signal while they work, or
// while the reading waits for the pipe with workers started, still ends it.
TEST_F(ListStopTest, OneSignalEndsTheCleanCheckWithItsWorkersUnderWay) {
  for (const int sig : {SIGINT, SIGTERM}) {
    for (const bool stalled : {true, false}) {
      SCOPED_TRACE(std::to_string(sig) + (stalled ? " stalled" : " endless"));
      int pipe_fds[2];
      ASSERT_EQ(::pipe(pipe_fds), 0);
      SpawnedRun run(folder.path(), {"--merge", "-", "--printer", "pdf:out.pdf"}, pipe_fds[0]);
      ::close(pipe_fds[0]);
      const int to_list = pipe_fds[1];
      std::string records = "Name,Street,City,State,Zip\n";
      for (int i = 0; i < 5000; ++i) {
        records +=
            "Person " + std::to_string(i) + "," + std::to_string(i) + " Main St,Town,NY,12345\n";
      }
      std::atomic<long> written{0};
      std::thread writer([&] {
        // Many batches, then half a record the pipe never ends, or records without end.
        std::string more = records;
        for (;;) {
          for (std::size_t done = 0; done < more.size();) {
            const ssize_t n = ::write(to_list, more.data() + done, more.size() - done);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
            written += n;
          }
          if (stalled) {
            written = ::write(to_list, "Ada,Spri", 8) == 8 ? -1 : -2;
            return;
          }
          more = records.substr(records.find('\n') + 1);
        }
      });
      if (stalled) {
        while (written >= 0 && !run.Ended()) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        while (Unread(to_list) > 0 && !run.Ended()) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      } else {
        while (written < (4L << 20) && !run.Ended()) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      }
      ASSERT_FALSE(run.Ended()) << "the run ended before the signal";
      ::kill(run.pid(), sig);
      const CommandResult r = run.Wait();
      ::close(to_list);
      writer.join();
      EXPECT_EQ(r.status, 128 + sig);
      EXPECT_EQ(r.err, "lablox: stopped while checking stdin: nothing printed\n");
      EXPECT_FALSE(fs::exists(folder / "out.pdf"));
    }
  }
}

}  // namespace
}  // namespace lablox::test
