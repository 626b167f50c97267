// A list printed to the emulated printer's pdf: file and png: folder on a disk that fills
// up (a small tmpfs, mounted as root): every page that did not fit is counted missing,
// with exit status 3, the run does not slow down for it, and one SIGTERM ends it.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/background_run.h"
#include "support/command_run.h"
#include "support/ends_within.h"
#include "support/page_output.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

namespace fs = std::filesystem;

// A tmpfs of that size mounted at the folder for one test, unmounted afterwards; or, when
// not root or the mount fails, none, and why.
class SmallDisk {
 public:
  SmallDisk(const fs::path& at, const std::string& size) : at_(at) {
    fs::create_directories(at);
    if (::geteuid() != 0) {
      why_ = "mounting a small tmpfs needs root";
    } else if (::mount("tmpfs", at.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0) {
      why_ = std::string("cannot mount a small tmpfs: ") + std::strerror(errno);
    }
  }
  ~SmallDisk() {
    if (why_.empty()) ::umount2(at_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  const std::string& why_not() const { return why_; }

 private:
  fs::path at_;
  std::string why_;
};

struct PageTarget {
  const char* name;
  const char* printer;  // in the disk's folder
  const char* look;
  int (*pages)(const fs::path&);
};
// Each look's PDF grows page by page, whole after each.
const PageTarget kTargets[] = {{"pdf: dot", "pdf:disk/out.pdf", "dot", &WholePdfPages},
                               {"pdf: clean", "pdf:disk/out.pdf", "clean", &WholePdfPages},
                               {"png:", "png:disk/pages", "dot", &PngPages}};
// The dot look's pages are small enough to fill the disk to its last blocks, which the
// signal test waits for.
const PageTarget kSignalTargets[] = {kTargets[0], kTargets[2]};

TEST(FullDisk, EveryPageThatDidNotFitIsCountedMissing) {
  for (const PageTarget& t : kTargets) {
    SCOPED_TRACE(t.name);
    TempFolder folder{"full_disk"};
    fs::copy_file(fs::path(LABLOX_DEMO_DIR) / "RETADDRS.TXT", folder / "RETADDRS.TXT");
    constexpr int kAddresses = 5000;
    WriteAddressList(folder / "list.csv", kAddresses);
    SmallDisk disk(folder / "disk", "256k");
    if (!disk.why_not().empty()) GTEST_SKIP() << disk.why_not();
    CommandResult result;
    // A guard against a run that slows down without end, not a speed figure.
    ExpectEndsWithin(300, [&] {
      result = RunCommand(LABLOX_BINARY,
                          {"--merge", "list.csv", "--printer", t.printer, "--look", t.look},
                          folder.path());
    });
    EXPECT_EQ(result.status, 3) << result.err;
    const std::string output = std::string(t.printer).substr(4);
    const int written = t.pages(folder / output);
    EXPECT_GT(written, 0) << "the disk took some pages";
    EXPECT_LT(written, kAddresses);
    // The summary says what failed, and is the first line: the failure is said once.
    EXPECT_TRUE(result.err.starts_with("lablox: 5000 labels (4.0 x 2.0) sent to disk/"))
        << result.err;
    const std::size_t reason = result.err.find("No space left on device");
    EXPECT_NE(reason, std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("No space left on device", reason + 1), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("; " + std::to_string(kAddresses - written) +
                              " of 5000 pages are "
                              "missing\n"),
              std::string::npos)
        << result.err;
  }
}

TEST(FullDisk, TheCleanLooksPdfSaysTheDiskIsFull) {
  TempFolder folder{"full_disk"};
  fs::copy_file(fs::path(LABLOX_DEMO_DIR) / "RETADDRS.TXT", folder / "RETADDRS.TXT");
  WriteAddressList(folder / "list.csv", 5000);
  SmallDisk disk(folder / "disk", "256k");
  if (!disk.why_not().empty()) GTEST_SKIP() << disk.why_not();
  CommandResult result;
  ExpectEndsWithin(300, [&] {
    result = RunCommand(LABLOX_BINARY,
                        {"--merge", "list.csv", "--look", "clean", "--printer", "pdf:disk/out.pdf"},
                        folder.path());
  });
  EXPECT_EQ(result.status, 3) << result.err;
  EXPECT_NE(result.err.find("cannot write disk/out.pdf: No space left on device"),
            std::string::npos)
      << result.err;
}

TEST(FullDisk, OneSigtermEndsTheRun) {
  for (const PageTarget& t : kSignalTargets) {
    SCOPED_TRACE(t.name);
    TempFolder folder{"full_disk_signal"};
    fs::copy_file(fs::path(LABLOX_DEMO_DIR) / "RETADDRS.TXT", folder / "RETADDRS.TXT");
    WriteAddressList(folder / "list.csv", 1000000);
    SmallDisk disk(folder / "disk", "256k");
    if (!disk.why_not().empty()) GTEST_SKIP() << disk.why_not();
    BackgroundRun run(LABLOX_BINARY,
                      {"--merge", "list.csv", "--printer", t.printer, "--look", t.look},
                      folder.path());
    // The first pages are on the disk, and it is full (less room than one write of pages
    // takes): the run is under way.
    ASSERT_TRUE(run.WaitUntil([&] { return fs::space(folder / "disk").available < 65536; }, 120));
    run.Signal(SIGTERM);
    const std::optional<int> status = run.Wait(120);
    ASSERT_TRUE(status) << "still running two minutes after one SIGTERM";
    EXPECT_EQ(*status, 128 + SIGTERM) << run.Err();
    EXPECT_GT(NumberAfter(run.Err(), "stopped after "), 0) << run.Err();
    EXPECT_NE(run.Err().find(" addresses of 1000000\n"), std::string::npos) << run.Err();
  }
}

}  // namespace
}  // namespace lablox::test
