// Printer targets that can never take a label, refused at start-up with the reason; and
// printers that are only off, which are not.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/targets/target_check.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

namespace fs = std::filesystem;

// A folder no file can be made in: /sys for root, whom permissions do not stop, else a
// folder without write permission.
struct LockedFolder {
  TempFolder own{"locked"};
  fs::path path;
  LockedFolder() {
    if (::geteuid() == 0) {
      path = "/sys";
    } else {
      path = own.path() / "locked";
      fs::create_directory(path);
      fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec);
    }
  }
  ~LockedFolder() {
    if (::geteuid() != 0) fs::permissions(path, fs::perms::owner_all);
  }
};

TEST(PrinterTargetCheck, TargetsThatCannotWorkAreRefusedWithTheReason) {
  TempFolder folder{"target_check"};
  LockedFolder locked;
  folder.Write("plain", "x");
  folder.Write("plain\x1B", "x");
  fs::create_directory(folder / "odd\x1B.pdf");
  fs::create_directory(folder / "pages");
  fs::create_directory(folder / "labels.pdf");
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  const std::string dir = folder.path().string();
  struct Case {
    std::string value;
    std::string problem;  // empty: accepted
  } cases[] = {
      // Files: a missing or locked folder, a folder given as the file.
      {dir + "/gone/x.prn", "the folder " + dir + "/gone does not exist"},
      {dir + "/plain/x.prn", "cannot be reached (Not a directory)"},
      {(locked.path / "x.prn").string(),
       "cannot write in the folder " + locked.path.string() + " (Permission denied)"},
      {dir, "is a folder"},
      {dir + "/labels.prn", "its preview " + dir + "/labels.pdf is not an ordinary file"},
      // Devices: one that is not there; one that exists is never refused for being busy,
      // nor a pipe without a reader.
      // Names with control characters: escaped in the reason.
      {dir + "/gone\x1B/x.prn", "the folder " + dir + "/gone\\x1B does not exist"},
      {dir + "/odd\x1B.prn", "its preview " + dir + "/odd\\x1B.pdf is not an ordinary file"},
      {"png:" + dir + "/plain\x1B/pages",
       "the folder cannot be made: " + dir + "/plain\\x1B is not a folder"},
      {"/dev/usb/lp-none", "there is no such device"},
      {"/dev/null", ""},
      {"/dev/full", ""},
      {dir + "/fifo", ""},
      // The emulated printer's outputs.
      {"pdf:" + dir + "/gone/out.pdf", "the folder " + dir + "/gone does not exist"},
      {"pdf:" + dir + "/pages", "is a folder"},
      {"pdf:/dev/null", "is not an ordinary file"},
      {"png:" + dir + "/plain/pages",
       "the folder cannot be made: " + dir + "/plain is not a folder"},
      {"png:" + dir + "/plain", "is not a folder"},
      {"png:" + (locked.path / "pages").string(),
       "the folder cannot be made: cannot write in the folder " + locked.path.string() +
           " (Permission denied)"},
      {"png:" + dir + "/new/deeper/pages", ""},
      {"png:" + dir + "/pages", ""},
      // Ordinary targets.
      {dir + "/new.prn", ""},
      {dir + "/plain", ""},
      {"pdf:" + dir + "/out.pdf", ""},
      {"socket://printer.invalid:9100", ""},
  };
  for (const Case& c : cases) {
    const auto target = ParsePrinterTarget(c.value);
    ASSERT_TRUE(target) << c.value;
    const Result<void> checked = CheckTarget(*target);
    EXPECT_EQ(checked.error(), c.problem) << c.value;
    EXPECT_EQ(bool(checked), c.problem.empty()) << c.value;
  }
  // The check leaves nothing behind: no folder made, no probe file.
  EXPECT_FALSE(fs::exists(folder / "new"));
  std::size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(folder.path())) entries += !entry.path().empty();
  EXPECT_EQ(entries, 6u);  // the six made above
}

// A pipe's reader (cat, say) takes a writer that opens and closes for the end of the stream:
// the check does not open the pipe, so the reader is still there for the labels.
TEST(PrinterTargetCheck, APipeIsCheckedWithoutEndingItsReadersStream) {
  TempFolder folder{"target_check_fifo"};
  const std::string fifo = (folder / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(CheckTarget(*ParsePrinterTarget(fifo)).error(), "");
  // A reader sees a hang-up once a writer has come and gone.
  pollfd p{reader, POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 0), 0) << "revents " << p.revents;
  ::close(reader);
}

TEST(PrinterTargetCheck, AMalformedTargetSaysWhatIsWrong) {
  struct Case {
    const char* value;
    const char* why;
  } cases[] = {
      {"socket://", "no host name"},
      {"socket://:9100", "no host name"},
      {"socket://host:0", "the port must be a number from 1 to 65535"},
      {"socket://host:http", "the port must be a number from 1 to 65535"},
      {"socket://[::1", "the address has no closing ']'"},
      {"socket://[::1]9100", "a ':' and a port must follow the ']'"},
      {"socket://a b", "a host name holds no '/' or blank"},
      {"pdf:", "pdf: needs a file name"},
      {"png:", "png: needs a folder"},
      // WORD: is a kind of target or a mistake, never a file.
      {"cupz:h1q",
       "cupz: is no kind of target (the kinds are socket://, cups:, ipp://, ipps://, pdf:, "
       "png:); a file of this name is ./cupz:h1q"},
      {"CUPS:Office",
       "CUPS: is no kind of target (the kinds are socket://, cups:, ipp://, ipps://, pdf:, "
       "png:); a file of this name is ./CUPS:Office"},
      {"labels.v2:old.prn",
       "labels.v2: is no kind of target (the kinds are socket://, cups:, ipp://, ipps://, "
       "pdf:, png:); a file of this name is ./labels.v2:old.prn"},
      {"ipp:printer/ipp/print",
       "ipp targets are written ipp://...; a file of this name is "
       "./ipp:printer/ipp/print"},
      {"ipps:/printer",
       "ipps targets are written ipps://...; a file of this name is ./ipps:/printer"},
      {"socket:host:9100",
       "socket targets are written socket://...; a file of this name is ./socket:host:9100"},
  };
  for (const Case& c : cases) {
    const Result<PrinterTarget> target = ParsePrinterTarget(c.value);
    EXPECT_FALSE(target) << c.value;
    EXPECT_EQ(target.error(), c.why) << c.value;
  }
}

TEST(PrinterTargetCheck, ANameWithAColonIsAFileWhenASlashOrNoWordComesBeforeIt) {
  for (const char* value : {"./cupz:h1q", "/tmp/a:b.prn", "out/x:y", "12:30.prn", "my labels:1",
                            ":labels", "labels_2:1.prn"}) {
    const Result<PrinterTarget> target = ParsePrinterTarget(value);
    ASSERT_TRUE(target) << value << ": " << target.error();
    EXPECT_EQ(target->kind, PrinterTarget::Kind::kPath) << value;
    EXPECT_EQ(target->path, value);
  }
}

// The built program with its output to files, no terminal at all: a refusal must come
// before the terminal is touched.
struct PlainRun {
  int status = -1;
  std::string out;
  std::string err;
};

PlainRun RunLablox(const fs::path& cwd, const std::string& args) {
  const TempFolder outputs{"target_refusal_out"};
  const fs::path out = outputs / "out", err = outputs / "err";
  // Settings of the user's own stay out of it.
  const std::string cmd = "cd '" + cwd.string() + "' && XDG_CONFIG_HOME='" +
                          outputs.path().string() + "' '" + LABLOX_BINARY + "' " + args +
                          " </dev/null >'" + out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(cmd.c_str());
  const auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(out), read(err)};
}

TEST(PrinterTargetCheck, TheProgramRefusesBeforeTheScreenWithOneLineAndStatusTwo) {
  TempFolder folder{"target_refusal"};
  LockedFolder locked;
  struct Case {
    fs::path cwd;
    std::string args;
    std::string err;
  } cases[] = {
      {folder.path(), "--printer /nonexistent/dir/x.prn",
       "lablox: printer target /nonexistent/dir/x.prn: the folder /nonexistent/dir does not "
       "exist\n"},
      {folder.path(), "--printer /dev/usb/lp-none",
       "lablox: printer target /dev/usb/lp-none: there is no such device\n"},
      {folder.path(), "--printer socket://host:99999",
       "lablox: printer target socket://host:99999: the port must be a number from 1 to "
       "65535\n"},
      // The default target in a folder that takes no file.
      {locked.path, "",
       "lablox: printer target labels.prn: cannot write in the current folder " +
           locked.path.string() + " (Permission denied)\n"},
  };
  for (const Case& c : cases) {
    const PlainRun run = RunLablox(c.cwd, c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_EQ(run.err, c.err) << c.args;
    EXPECT_EQ(run.out, "") << c.args;  // not a byte for the terminal
  }
}

}  // namespace
}  // namespace lablox::test
