// Two sessions of the built program on the default target, and on a named capture file:
// the capture file and its preview always hold the same labels.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/label_session.h"
#include "support/pdf_pages.h"
#include "support/pty_session.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

namespace fs = std::filesystem;

// The labels lablox-render finds in a capture file.
int LabelsIn(const fs::path& prn) {
  const fs::path out = prn.parent_path() / "rendered.pdf";
  const std::string said = Shell("'" + std::string(LABLOX_RENDER_BINARY) + "' '" + prn.string() +
                                 "' '" + out.string() + "' 2>&1");
  fs::remove(out);
  int labels = -1;
  std::sscanf(said.c_str() + said.find(": ") + 2, "%d labels", &labels);
  return labels;
}

// A session printing so many labels (none: it only looks at the menu); its summary.
std::string Session(const fs::path& dir, std::vector<std::string> args, int labels) {
  args.insert(args.begin(), "--no-sound");
  PtySession s({.program = LABLOX_BINARY, .args = args, .folder = dir.string()});
  if (!s.WaitForText(9, 25, kMenuItem1)) return "no menu";
  if (labels == 0) {
    s.Send("\x1b");  // Esc on the menu leaves through the closing credits
    if (s.WaitForText(23, 27, " PRESS any key to go to DOS ", 30)) s.Send(" ");
    EXPECT_EQ(s.Wait(), 0);
    return AfterTheScreen(s);
  }
  EXPECT_TRUE(PrintLabels(s, labels));
  EXPECT_EQ(Leave(s), 0);
  return AfterTheScreen(s);
}

TEST(EndToEndTwoSessions, TheDefaultTargetHoldsOneSessionsLabelsAndKeepsTheOneBefore) {
  TempFolder folder{"e2e_two_default"};
  const fs::path& dir = folder.path();
  fs::copy_file(fs::path(LABLOX_DEMO_DIR) / "RETADDRS.TXT", dir / "RETADDRS.TXT");
  EXPECT_EQ(Session(dir, {}, 2),
            "lablox: 2 labels (4.0 x 2.0) sent to labels.prn, preview labels.pdf\n");
  const std::string first = folder.Read("labels.prn");
  // Only looking pushes nothing out.
  EXPECT_EQ(Session(dir, {}, 0), "");
  EXPECT_EQ(folder.Read("labels.prn"), first);
  EXPECT_FALSE(fs::exists(dir / "labels-previous.prn"));

  EXPECT_EQ(Session(dir, {}, 1),
            "lablox: 1 label (4.0 x 2.0) sent to labels.prn, preview labels.pdf; the session "
            "before is in labels-previous.prn and labels-previous.pdf\n");
  EXPECT_EQ(LabelsIn(dir / "labels.prn"), 1);
  EXPECT_EQ(PdfPages(dir / "labels.pdf"), 1);
  EXPECT_EQ(folder.Read("labels-previous.prn"), first);
  EXPECT_EQ(LabelsIn(dir / "labels-previous.prn"), 2);
  EXPECT_EQ(PdfPages(dir / "labels-previous.pdf"), 2);
  // From start-up on: ESC O first, as a printer fed with it would need.
  EXPECT_EQ(folder.Read("labels.prn").substr(0, 4), "\x1BO\x1B@");
}

TEST(EndToEndTwoSessions, ANamedCaptureFileIsAppendedToAndItsPreviewShowsItAll) {
  TempFolder folder{"e2e_two_named"};
  const fs::path& dir = folder.path();
  fs::copy_file(fs::path(LABLOX_DEMO_DIR) / "RETADDRS.TXT", dir / "RETADDRS.TXT");
  EXPECT_EQ(Session(dir, {"--printer", "job.prn"}, 2),
            "lablox: 2 labels (4.0 x 2.0) sent to job.prn, preview job.pdf\n");
  EXPECT_EQ(Session(dir, {"--printer", "job.prn"}, 1),
            "lablox: 1 label (4.0 x 2.0) sent to job.prn, preview job.pdf\n");
  EXPECT_EQ(LabelsIn(dir / "job.prn"), 3);
  EXPECT_EQ(PdfPages(dir / "job.pdf"), 3);
  EXPECT_FALSE(fs::exists(dir / "job-previous.prn"));
}

}  // namespace
}  // namespace lablox::test
