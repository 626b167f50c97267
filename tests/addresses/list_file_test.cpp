// The list named on the command line, read twice: a file again, standard input from a copy.
#include "addresses/list_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "support/temp_folder.h"

namespace lablox {
namespace {

std::string ReadThrough(ListSource& source) {
  std::string out;
  char piece[7];  // small pieces, to see them joined
  while (const std::size_t n = source.Read(piece, sizeof piece)) out.append(piece, n);
  return out;
}

TEST(ListFile, ReadsAFileFromItsStartEachTime) {
  test::TempFolder folder("list-file");
  folder.Write("list.csv", "Name\nAda\nBob\n");
  ListFile list((folder / "list.csv").string());
  EXPECT_EQ(list.DisplayName(), (folder / "list.csv").string());
  EXPECT_EQ(ReadThrough(*list.Open()), "Name\nAda\nBob\n");
  EXPECT_EQ(ReadThrough(*list.Open()), "Name\nAda\nBob\n");
}

TEST(ListFile, CopiesStandardInputToReadItAgain) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const int saved = ::dup(STDIN_FILENO);
  ASSERT_EQ(::dup2(pipe_ends[0], STDIN_FILENO), STDIN_FILENO);
  ::close(pipe_ends[0]);
  const std::string text(100000, 'q');
  std::thread writer([&] {
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = ::write(pipe_ends[1], text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(pipe_ends[1]);
  });
  {
    ListFile list("-");
    EXPECT_EQ(list.DisplayName(), "stdin");
    EXPECT_EQ(ReadThrough(*list.Open()), text);
    writer.join();
    EXPECT_EQ(ReadThrough(*list.Open()), text);
  }
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
}

TEST(ListFile, SaysWhyAListCannotBeRead) {
  test::TempFolder folder("list-file-missing");
  const std::string missing = (folder / "none.csv").string();
  try {
    ListFile list(missing);
    ADD_FAILURE() << "a missing list was opened";
  } catch (const ListUnreadable& e) {
    EXPECT_EQ(std::string(e.what()), missing + ": cannot be opened: No such file or directory");
  }
  EXPECT_THROW(ListFile(folder.path().string()), ListUnreadable);
}

}  // namespace
}  // namespace lablox
