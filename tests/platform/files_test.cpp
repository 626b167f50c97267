#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "support/temp_folder.h"

namespace lablox {
namespace {

namespace fs = std::filesystem;

struct FilesTest : ::testing::Test {
  test::TempFolder folder{"files"};
  const fs::path& dir = folder.path();
  Steps steps;
  void Make(const std::string& name, const std::string& content = "x") {
    folder.Write(name, content);
  }
};

TEST_F(FilesTest, FindsAnOrdinaryFileInAnyLetterCase) {
  Make("RetAddrs.txt", "line one\r\n");
  Files files(steps, dir);
  for (const char* asked : {"RETADDRS.TXT", "retaddrs.txt", "RetAddrs.txt"}) {
    EXPECT_EQ(files.Find(asked), "RetAddrs.txt") << asked;
  }
  EXPECT_EQ(files.ReadPart("RetAddrs.txt", 0, 100), "line one\r\n");
  EXPECT_EQ(files.Find("RETADDRS.TX"), std::nullopt);
}

TEST_F(FilesTest, PrefersTheExactSpelling) {
  Make("retaddrs.txt");
  Make("RETADDRS.TXT");
  Files files(steps, dir);
  EXPECT_EQ(files.Find("RETADDRS.TXT"), "RETADDRS.TXT");
  EXPECT_EQ(files.Find("RetAddrs.Txt"), "RETADDRS.TXT");  // first in name order
}

TEST_F(FilesTest, HiddenAndSystemKindsAreNotFound) {
  fs::create_directory(dir / "ADIR");
  ASSERT_EQ(::mkfifo((dir / "AFIFO").c_str(), 0600), 0);
  Make(".hidden");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sock_path = (dir / "ASOCK").string();
  ASSERT_LT(sock_path.size(), sizeof(addr.sun_path));
  std::copy(sock_path.begin(), sock_path.end(), addr.sun_path);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  fs::create_symlink("/dev/null", dir / "ADEV");
  Files files(steps, dir);
  for (const char* name : {"adir", "AFIFO", ".hidden", ".HIDDEN", "asock", "ADEV", "", "."}) {
    EXPECT_EQ(files.Find(name), std::nullopt) << name;
  }
  ::close(sock);
}

TEST_F(FilesTest, AReadOnlyFileIsFoundAndAMissingOneIsNot) {
  Make("RO.TXT", "data");
  fs::permissions(dir / "RO.TXT", fs::perms::owner_read);
  Files files(steps, dir);
  EXPECT_EQ(files.Find("ro.txt"), "RO.TXT");
  EXPECT_EQ(files.ReadPart("RO.TXT", 0, 100), "data");
  EXPECT_EQ(files.Find("missing.txt"), std::nullopt);
  EXPECT_EQ(files.ReadPart("missing.txt", 0, 100), std::nullopt);
  EXPECT_EQ(files.Find("../RO.TXT"), std::nullopt);
}

TEST_F(FilesTest, ReadsAPartFromAnOffset) {
  Make("PART.TXT", "0123456789");
  Files files(steps, dir);
  EXPECT_EQ(files.ReadPart("PART.TXT", 0, 4), "0123");
  EXPECT_EQ(files.ReadPart("PART.TXT", 6, 100), "6789");  // fewer at the end
  EXPECT_EQ(files.ReadPart("PART.TXT", 10, 4), "");
  EXPECT_EQ(files.ReadPart("PART.TXT", 1000, 4), "");
  EXPECT_EQ(files.ReadPart("missing.txt", 0, 4), std::nullopt);
  fs::create_directory(dir / "ADIR");
  EXPECT_EQ(files.ReadPart("ADIR", 0, 4), std::nullopt);
  // A FIFO that took the file's place is refused at once rather than waited on.
  ASSERT_EQ(::mkfifo((dir / "AFIFO").c_str(), 0600), 0);
  EXPECT_EQ(files.ReadPart("AFIFO", 0, 4), std::nullopt);
}

TEST_F(FilesTest, AMissingFolderFindsNothing) {
  Files files(steps, dir / "gone");
  EXPECT_EQ(files.Find("RETADDRS.TXT"), std::nullopt);
}

TEST_F(FilesTest, TheUsersFolderComesAfterTheCurrentOne) {
  test::TempFolder theirs{"files_theirs"};
  Files files(steps, dir, theirs.path());
  EXPECT_EQ(files.Find("RETADDRS.TXT"), std::nullopt);
  theirs.Write("RetAddrs.Txt", "theirs\n");
  const std::optional<std::string> found = files.Find("RETADDRS.TXT");
  EXPECT_EQ(found, (theirs.path() / "RetAddrs.Txt").string());
  EXPECT_EQ(files.ReadPart(*found, 0, 100), "theirs\n");
  Make("retaddrs.txt", "here\n");
  EXPECT_EQ(files.Find("RETADDRS.TXT"), "retaddrs.txt");
  EXPECT_EQ(files.ReadPart("retaddrs.txt", 0, 100), "here\n");
  // What is not an ordinary file there is not found there either.
  fs::remove(dir / "retaddrs.txt");
  fs::remove(theirs.path() / "RetAddrs.Txt");
  fs::create_directory(theirs.path() / "RETADDRS.TXT");
  EXPECT_EQ(files.Find("RETADDRS.TXT"), std::nullopt);
  // Without a user's folder only the current one counts.
  Files only_here(steps, dir);
  EXPECT_EQ(only_here.Find("RETADDRS.TXT"), std::nullopt);
}

}  // namespace
}  // namespace lablox
