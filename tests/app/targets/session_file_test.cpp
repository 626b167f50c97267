// The default capture file, begun anew by each session that prints, and an explicit one,
// appended to with a preview of all it holds.
#include "app/targets/session_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/targets/printer_targets.h"
#include "support/label_stream_names.h"
#include "support/temp_folder.h"

namespace lablox {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// One session: the bytes of start-up, a label job and labels of size 1.
void Session(const fs::path& prn, bool per_session, int labels, bool look_only = false) {
  PrinterTarget target = *ParsePrinterTarget(prn.string());
  target.per_session = per_session;
  auto port = OpenPrinterTarget(target, 1);
  ASSERT_EQ(port->Write(Bytes("\x1BO" + LabelJobSetUp(16))), PrinterStatus::kOk);
  if (look_only) return;  // the port ends here, unfinished, as in a crash of the program
  for (int i = 0; i < labels; ++i) {
    ASSERT_EQ(port->Write(Bytes(LabelBytes(1, kReturnAddress, kAddress))), PrinterStatus::kOk);
  }
  port->Finish();
}

TEST(SessionFile, EachSessionThatPrintsBeginsThePairAnewAndKeepsTheOneBefore) {
  test::TempFolder folder{"session_file"};
  const fs::path prn = folder / "labels.prn";
  const std::string job = "\x1BO" + LabelJobSetUp(16);
  const std::string label = LabelBytes(1, kReturnAddress, kAddress);

  Session(prn, true, 2);
  EXPECT_EQ(folder.Read("labels.prn"), job + label + label);
  EXPECT_EQ(PdfPages(folder / "labels.pdf"), 2);
  EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"labels.pdf", "labels.prn"}));

  // A session that prints nothing leaves the pair as it was, with nothing of its own.
  Session(prn, true, 0);
  Session(prn, true, 0, true);
  EXPECT_EQ(folder.Read("labels.prn"), job + label + label);
  EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"labels.pdf", "labels.prn"}));

  Session(prn, true, 1);
  EXPECT_EQ(folder.Read("labels.prn"), job + label);
  EXPECT_EQ(PdfPages(folder / "labels.pdf"), 1);
  EXPECT_EQ(folder.Read("labels-previous.prn"), job + label + label);
  EXPECT_EQ(PdfPages(folder / "labels-previous.pdf"), 2);

  // One generation only; and a pair of which the PDF had gone leaves no older PDF behind.
  fs::remove(folder / "labels.pdf");
  Session(prn, true, 3);
  EXPECT_EQ(folder.Read("labels-previous.prn"), job + label);
  EXPECT_FALSE(fs::exists(folder / "labels-previous.pdf"));
  EXPECT_EQ(PdfPages(folder / "labels.pdf"), 3);
  EXPECT_EQ(Entries(folder.path()),
            (std::vector<std::string>{"labels-previous.prn", "labels.pdf", "labels.prn"}));
}

TEST(SessionFile, TheSummaryNamesTheFilesAndThePairKept) {
  test::TempFolder folder{"session_where"};
  const fs::path prn = folder / "labels.prn";
  const std::string dir = folder.path().string();
  SessionFilePort first(prn.string(), (folder / "labels.pdf").string(), 1);
  EXPECT_EQ(first.Write(Bytes(LabelBytes(1, kReturnAddress, kAddress))), PrinterStatus::kOk);
  EXPECT_EQ(first.Where(), dir + "/labels.prn, preview " + dir + "/labels.pdf");
  first.Finish();
  SessionFilePort second(prn.string(), (folder / "labels.pdf").string(), 1);
  EXPECT_EQ(second.Write(Bytes(LabelBytes(1, kReturnAddress, kAddress))), PrinterStatus::kOk);
  EXPECT_EQ(second.Where(), dir + "/labels.prn, preview " + dir +
                                "/labels.pdf; the session before is in " + dir +
                                "/labels-previous.prn and " + dir + "/labels-previous.pdf");
}

// The preview is made on a thread of its own; what the summary says of it, and the file
// once the session ends, are as if it had been made at once.
TEST(SessionFile, ThePreviewIsWholeWheneverItIsNamedAndWhenTheSessionEnds) {
  test::TempFolder folder{"session_thread"};
  const fs::path prn = folder / "labels.prn";
  const std::string label = LabelBytes(1, kReturnAddress, kAddress, "Notation");
  SessionFilePort port(prn.string(), (folder / "labels.pdf").string(), 1);
  ASSERT_EQ(port.Write(Bytes("\x1BO" + LabelJobSetUp(16))), PrinterStatus::kOk);
  for (int n = 1; n <= 12; ++n) {
    // In the program's slices, a line at a time.
    for (std::size_t start = 0; start < label.size();) {
      const std::size_t end = std::min(label.find('\n', start) + 1, label.size());
      ASSERT_EQ(port.Write(Bytes(label.substr(start, end - start))), PrinterStatus::kOk);
      start = end;
    }
    if (n % 4 == 0) {
      EXPECT_NE(port.Where().find(", preview "), std::string::npos);
      EXPECT_EQ(PdfPages(folder / "labels.pdf"), n) << "named after label " << n;
    }
  }
  // A last label without its form feed is on the last page once the session ends.
  ASSERT_EQ(port.Write(Bytes(label.substr(0, label.size() - 1))), PrinterStatus::kOk);
  port.Finish();
  EXPECT_EQ(PdfPages(folder / "labels.pdf"), 13);
  EXPECT_EQ(
      folder.Read("labels.prn"), "\x1BO" + LabelJobSetUp(16) + [&] {
        std::string all;
        for (int i = 0; i < 12; ++i) all += label;
        return all;
      }() + label.substr(0, label.size() - 1));
}

// At the end of a print run the preview catches up by itself, however few labels the run
// had and however long the program then waits (at the continue prompt, say).
TEST(SessionFile, ThePreviewShowsARunOnceItEnds) {
  for (const bool per_session : {true, false}) {
    test::TempFolder folder{"session_run_end"};
    PrinterTarget target = *ParsePrinterTarget((folder / "labels.prn").string());
    target.per_session = per_session;
    auto port = OpenPrinterTarget(target, 1);
    const std::string label = LabelBytes(1, kReturnAddress, kAddress);
    ASSERT_EQ(port->Write(Bytes(LabelJobSetUp(16))), PrinterStatus::kOk);
    for (int run = 1; run <= 2; ++run) {
      for (int i = 0; i < 3; ++i) ASSERT_EQ(port->Write(Bytes(label)), PrinterStatus::kOk);
      EXPECT_EQ(port->EndRun("Addressee"), 0);
      // Looked at from outside, as a user opens it: nothing here asks the port to catch up.
      int pages = PdfPages(folder / "labels.pdf");
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (pages != 3 * run && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pages = PdfPages(folder / "labels.pdf");
      }
      EXPECT_EQ(pages, 3 * run) << (per_session ? "labels.prn" : "a named .prn file");
    }
    port->Finish();
  }
}

TEST(SessionFile, APreviewThatCannotBeWrittenIsToldAtOnceAndStopsNoLabel) {
  test::TempFolder folder{"session_no_preview"};
  const fs::path prn = folder / "labels.prn";
  const std::string label = LabelBytes(1, kReturnAddress, kAddress);
  // A folder that is not there: the PDF cannot be made, the capture file can. The reason
  // names the PDF with its control characters escaped.
  SessionFilePort port(prn.string(), (folder / "gone\x1B" / "labels.pdf").string(), 1);
  ASSERT_EQ(port.Write(Bytes(LabelJobSetUp(16) + label)), PrinterStatus::kOk);
  const std::string where = port.Where();  // at once, however far the thread had come
  EXPECT_NE(where.find("labels.prn (no preview: "), std::string::npos) << where;
  EXPECT_NE(where.find("gone\\x1B/labels.pdf"), std::string::npos) << where;
  EXPECT_EQ(where.find('\x1B'), std::string::npos) << where;
  EXPECT_EQ(port.Write(Bytes(label)), PrinterStatus::kOk);
  port.Finish();
  EXPECT_NE(port.Where().find("(no preview: "), std::string::npos);
  EXPECT_EQ(folder.Read("labels.prn"), LabelJobSetUp(16) + label + label);
  EXPECT_FALSE(fs::exists(folder / "gone\x1B"));
}

TEST(SessionFile, AFolderThatTakesNoFileIsNamedEscaped) {
  test::TempFolder folder{"session_no_folder"};
  const fs::path prn = folder / "gone\x1B" / "labels.prn";
  try {
    SessionFilePort port(prn.string(), "", 1);
    ADD_FAILURE() << "a session file in a folder that is not there";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "cannot write in the folder " + folder.path().string() +
                                         "/gone\\x1B (No such file or directory)");
  }
}

TEST(SessionFile, ANamedFileIsAppendedToAndItsPreviewShowsAllItHolds) {
  test::TempFolder folder{"named_file"};
  const fs::path prn = folder / "job.prn";
  Session(prn, false, 2);
  Session(prn, false, 0);
  Session(prn, false, 1);
  const std::string job = "\x1BO" + LabelJobSetUp(16);
  const std::string label = LabelBytes(1, kReturnAddress, kAddress);
  EXPECT_EQ(folder.Read("job.prn"), job + label + label + job + job + label);
  EXPECT_EQ(PdfPages(folder / "job.pdf"), 3);
  EXPECT_FALSE(fs::exists(folder / "job-previous.prn"));
}

}  // namespace
}  // namespace lablox
