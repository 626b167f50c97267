// A file or device that fails part way: the file keeps whole steps only, and the port says
// why it refused in the system's words.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/devices/path_printer.h"
#include "support/temp_folder.h"

namespace lablox {
namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A disk with room for so many bytes more in files this process writes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = nullptr;
};

TEST(PathPrinterWholeSteps, AStepTheFileTakesOnlyInPartIsCutBack) {
  test::TempFolder folder{"whole_steps"};
  const fs::path file = folder / "out.prn";
  PathPrinterPort port(file.string(), 1);
  std::size_t accepted = 99;
  ASSERT_EQ(port.Take(Bytes("first step\r\n"), accepted), PrinterStatus::kOk);
  EXPECT_EQ(accepted, 12u);
  {
    const FileSizeLimit disk(20);  // eight bytes more, then the disk is full
    EXPECT_EQ(port.Take(Bytes("second step\r\n"), accepted), PrinterStatus::kIoError);
    EXPECT_EQ(accepted, 0u);  // nothing of it stays
    EXPECT_EQ(folder.Read("out.prn"), "first step\r\n");
    EXPECT_EQ(port.RefusalReason(PrinterStatus::kIoError), "File too large");
    // A step that still fits goes, whole.
    EXPECT_EQ(port.Take(Bytes("3rd\r\n"), accepted), PrinterStatus::kOk);
    EXPECT_EQ(accepted, 5u);
  }
  EXPECT_EQ(folder.Read("out.prn"), "first step\r\n3rd\r\n");
}

TEST(PathPrinterWholeSteps, AFullDeviceAndAPipeWithoutReaderSayWhy) {
  test::TempFolder folder{"refusals"};
  const fs::path fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    PrinterStatus status;
    std::string reason;
  } cases[] = {
      {"/dev/full", PrinterStatus::kIoError, "No space left on device"},
      {fifo.string(), PrinterStatus::kNotReady, "nothing reads the pipe"},
  };
  for (const Case& c : cases) {
    PathPrinterPort port(c.path, 0.1);
    std::size_t accepted = 99;
    EXPECT_EQ(port.Take(Bytes("\x1B@label\x0C\r\n"), accepted), c.status) << c.path;
    EXPECT_EQ(accepted, 0u) << c.path;
    EXPECT_EQ(port.RefusalReason(c.status), c.reason) << c.path;
    EXPECT_EQ(port.Where(), c.path);
  }
}

TEST(PathPrinterWholeSteps, AFileThatHasGoneIsNotWrittenUnseen) {
  test::TempFolder folder{"gone"};
  const fs::path dir = folder / "sub";
  fs::create_directory(dir);
  PathPrinterPort port((dir / "out.prn").string(), 1);
  ASSERT_EQ(port.Write(Bytes("one\r\n")), PrinterStatus::kOk);
  // The folder goes while the file is open: the bytes would land in a file nobody can see.
  fs::remove_all(dir);
  EXPECT_EQ(port.Write(Bytes("two\r\n")), PrinterStatus::kNotReady);
  EXPECT_EQ(port.RefusalReason(PrinterStatus::kNotReady), "No such file or directory");
  // Back again, the folder gets the file anew.
  fs::create_directory(dir);
  EXPECT_EQ(port.Write(Bytes("three\r\n")), PrinterStatus::kOk);
  EXPECT_EQ(folder.Read("sub/out.prn"), "three\r\n");
}

}  // namespace
}  // namespace lablox
