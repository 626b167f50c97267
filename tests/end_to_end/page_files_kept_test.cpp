// The emulated printer's pdf: file and png: folder (and a capture file's preview) as
// sessions end: one that prints nothing leaves them as they were, however it ends, and one ended by
// a signal in the middle of a list leaves a whole PDF of what it printed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "support/background_run.h"
#include "support/command_run.h"
#include "support/page_output.h"
#include "support/pty_session.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

namespace fs = std::filesystem;

// Every file under the path, by name: its size, a digest of its bytes and its inode (a
// file written again with the same bytes is not the file it was).
struct FileMark {
  std::size_t size;
  std::size_t digest;
  ino_t inode;
  bool operator==(const FileMark&) const = default;
};
std::map<std::string, FileMark> Files(const fs::path& path) {
  std::map<std::string, FileMark> files;
  const auto add = [&](const fs::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    const std::string bytes = FileText(file);
    files[file.filename().string()] = {bytes.size(), std::hash<std::string>{}(bytes), st.st_ino};
  };
  if (fs::is_directory(path)) {
    for (const auto& entry : fs::directory_iterator(path)) add(entry.path());
  } else if (fs::exists(path)) {
    add(path);
  }
  return files;
}

struct Ending {
  const char* name;
  int signo;
  bool typed;  // Ctrl+C typed at the terminal, else the signal sent
};
constexpr Ending kEndings[] = {
    {"Ctrl+C", SIGINT, true}, {"SIGHUP", SIGHUP, false}, {"SIGTERM", SIGTERM, false}};

TEST(PageFilesKept, ASessionThatPrintsNothingLeavesThemAsTheyWere) {
  struct Target {
    const char* printer;
    const char* output;  // what the two labels made
    std::size_t files;
  };
  // The preview of a capture file named so is written by the same code as pdf:.
  const Target targets[] = {
      {"pdf:keep.pdf", "keep.pdf", 1}, {"png:pages", "pages", 2}, {"keep.prn", "keep.pdf", 1}};
  for (const Target& t : targets) {
    const char* kind = t.printer;
    for (const Ending& e : kEndings) {
      SCOPED_TRACE(std::string(kind) + ", " + e.name);
      TempFolder folder{"pages_kept"};
      fs::copy_file(fs::path(LABLOX_DEMO_DIR) / "RETADDRS.TXT", folder / "RETADDRS.TXT");
      WriteAddressList(folder / "two.csv", 2);
      ASSERT_EQ(RunCommand(LABLOX_BINARY, {"--merge", "two.csv", "--printer", kind}, folder.path())
                    .status,
                0);
      const fs::path output = folder / t.output;
      const auto before = Files(output);
      ASSERT_EQ(before.size(), t.files);
      PtySession s({.program = LABLOX_BINARY,
                    .args = {"--printer", kind, "--no-sound"},
                    .folder = folder.path().string()});
      ASSERT_TRUE(s.WaitForText(23, 31, "Press F10 to Quit"));
      if (e.typed) {
        s.Send("\x03");
      } else {
        ::kill(s.pid(), e.signo);
      }
      EXPECT_EQ(s.Wait(), 128 + e.signo);
      EXPECT_EQ(Files(output), before);
    }
  }
}

TEST(PageFilesKept, ASignalInTheMiddleOfAListLeavesAWholePdfOfWhatPrinted) {
  TempFolder folder{"pages_signal"};
  fs::copy_file(fs::path(LABLOX_DEMO_DIR) / "RETADDRS.TXT", folder / "RETADDRS.TXT");
  WriteAddressList(folder / "two.csv", 2);
  ASSERT_EQ(
      RunCommand(LABLOX_BINARY, {"--merge", "two.csv", "--printer", "pdf:keep.pdf"}, folder.path())
          .status,
      0);
  const auto old = Files(folder / "keep.pdf");
  ASSERT_EQ(WholePdfPages(folder / "keep.pdf"), 2);
  WriteAddressList(folder / "many.csv", 300000);
  BackgroundRun run(LABLOX_BINARY, {"--merge", "many.csv", "--printer", "pdf:keep.pdf"},
                    folder.path());
  // The session's first labels have replaced the old file: the run is under way.
  ASSERT_TRUE(run.WaitUntil([&] { return Files(folder / "keep.pdf") != old; }, 120));
  run.Signal(SIGTERM);
  const std::optional<int> status = run.Wait(120);
  ASSERT_TRUE(status) << "still running after one SIGTERM";
  EXPECT_EQ(*status, 128 + SIGTERM);
  // It stopped after an address, and the PDF holds every label of those printed, whole.
  const std::string err = run.Err();
  const long stopped = NumberAfter(err, "stopped after ");
  ASSERT_GT(stopped, 0) << err;
  EXPECT_NE(err.find(" addresses of 300000\n"), std::string::npos) << err;
  EXPECT_EQ(WholePdfPages(folder / "keep.pdf"), stopped);
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    EXPECT_EQ(entry.path().filename().string().find("keep.pdf."), std::string::npos)
        << entry.path();  // no temporary file left beside it
  }
}

}  // namespace
}  // namespace lablox::test
