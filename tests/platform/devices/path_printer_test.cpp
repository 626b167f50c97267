/*
 * Runs PathPrinterPort against real files, a full device, a folder and a FIFO, checking the status
 * that Write returns. File contents are read back while the port still exists, so bytes left in a
 * buffer would be missed. The FIFO test keeps one port while its reader is absent, present, stuck
 * and gone.
 */
#include "platform/devices/path_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace lablox {
namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

struct PrinterTargetTest : ::testing::Test {
  test::TempFolder folder{"prn"};
  // Refers into folder, so folder must stay declared first.
  const fs::path& dir = folder.path();
  std::string Content(const fs::path& p) { return folder.Read(p.filename().string()); }
};

TEST_F(PrinterTargetTest, AFileIsCreatedAndAppendedToAtEverySend) {
  const fs::path file = dir / "labels.prn";
  // The temporary stream closes as this statement ends, so "old\n" is on disk before the port
  // appends.
  std::ofstream(file) << "old\n";
  PathPrinterPort port(file.string(), 1);
  EXPECT_EQ(port.Write(Bytes("\x1BO")), PrinterStatus::kOk);
  EXPECT_EQ(Content(file), "old\n\x1BO");  // on disk at once, nothing held back
  EXPECT_EQ(port.Write(Bytes("AB")), PrinterStatus::kOk);
  EXPECT_EQ(Content(file), "old\n\x1BOAB");

  PathPrinterPort fresh((dir / "new.prn").string(), 1);
  EXPECT_EQ(fresh.Write(Bytes("x")), PrinterStatus::kOk);
  EXPECT_EQ(Content(dir / "new.prn"), "x");
}

TEST_F(PrinterTargetTest, FailuresAreReportedNotThrown) {
  // Opening /dev/full succeeds and the write fails with ENOSPC, hence kIoError; below, the missing
  // parent "no" keeps the file from being created, hence kNotReady.
  PathPrinterPort full("/dev/full", 1);
  EXPECT_EQ(full.Write(Bytes("abc")), PrinterStatus::kIoError);
  PathPrinterPort a_folder(dir.string(), 1);
  EXPECT_EQ(a_folder.Write(Bytes("abc")), PrinterStatus::kIoError);
  PathPrinterPort nowhere((dir / "no" / "such.prn").string(), 1);
  EXPECT_EQ(nowhere.Write(Bytes("abc")), PrinterStatus::kNotReady);
}

TEST_F(PrinterTargetTest, AFifoWithoutReaderIsNotReadyAndAStuckOneTimesOut) {
  const fs::path fifo = dir / "lp";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  PathPrinterPort port(fifo.string(), 0.2);
  EXPECT_EQ(port.Write(Bytes("a")), PrinterStatus::kNotReady);

  // With O_NONBLOCK the read end opens at once, though no writer holds the pipe open.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(port.Write(Bytes("hello")), PrinterStatus::kOk);
  char got[8] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 5);
  // A reader that takes nothing more: the pipe fills, and the write gives up.
  const std::string big(1 << 20, 'x');
  EXPECT_EQ(port.Write(Bytes(big)), PrinterStatus::kTimedOut);
  ::close(reader);
  // The reader has gone: the next send is refused, and the program is not killed.
  EXPECT_NE(port.Write(Bytes("z")), PrinterStatus::kOk);
}

}  // namespace
}  // namespace lablox
