// The clean look's PDF as its writer gives it: a whole PDF after every append and after one
// taken back and made again, its lines real text in embedded font subsets, its ink where the
// clean look's picture has it, and the return address one form placed on every label.
#include "printout/clean_pdf_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "printout/label_renderer.h"
#include "printout/label_sheet.h"
#include "printout/sheet_template.h"
#include "support/label_stream.h"
#include "support/pdf_pages.h"
#include "support/temp_folder.h"

namespace lablox {
namespace {

namespace fs = std::filesystem;
using test::kReturnAddress;
using test::LabelBytes;
using test::LabelJobSetUp;
using test::PdfFaults;
using test::Print;
using test::Shell;

constexpr int kFormLength[] = {0, 16, 12, 16};  // the form in 1/8 inch, by size

// Labels Person 1 to Person n of a size (1 to 3), in bold if asked.
std::vector<PrintedPage> Labels(int size, int n, bool bold = false, int from = 1) {
  std::string bytes = LabelJobSetUp(kFormLength[size]);
  for (int i = from; i < from + n; ++i) {
    std::string label =
        LabelBytes(size, kReturnAddress,
                   {"Person " + std::to_string(i), std::to_string(i) + " Quay Street",
                    "Zo\x89's Town"});  // ë in code page 437
    if (bold) label[3] = 'E';           // emphasis on instead of off
    bytes += label;
  }
  return Print(bytes);
}

PageLook Clean(const char* sheet = nullptr, bool outline = false) {
  PageLook look;
  look.drawing = PageLook::Drawing::kClean;
  if (sheet) look.sheet = FindSheet(sheet, {});
  look.outline = outline;
  return look;
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The text pdftotext reads in label n's place (from 0), blanks and line ends as one blank.
std::string LabelText(const fs::path& pdf, const char* sheet, std::size_t n) {
  std::string crop;
  std::size_t page = n + 1;
  if (sheet) {
    const SheetTemplate t = *FindSheet(sheet, {});
    const auto places = static_cast<std::size_t>(t.Places());
    page = n / places + 1;
    const SheetPlace place = PlaceOnSheet(t, static_cast<int>(n % places));
    crop = " -r 72 -x " + std::to_string(static_cast<int>(place.x * 72)) + " -y " +
           std::to_string(static_cast<int>(place.y * 72)) + " -W " +
           std::to_string(static_cast<int>(place.width * 72)) + " -H " +
           std::to_string(static_cast<int>(place.height * 72));
  }
  return Shell("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + crop +
               " '" + pdf.string() + "' - | tr -s ' \\n' ' '");
}

struct Layout {
  const char* name;
  int size;
  const char* sheet;
  bool outline;
};
const Layout kLayouts[] = {
    {"4.0 x 2.0", 1, nullptr, false},
    {"4.0 x 1.5", 2, nullptr, true},
    {"3.5 x 1.0 double", 3, nullptr, false},
    {"avery-5163", 1, "avery-5163", true},
    {"avery-5161 double", 3, "avery-5161", false},
};

// The PDF pages n labels take: a page each, or a sheet for as many as it has places.
std::size_t PagesOf(const Layout& l, std::size_t n) {
  const std::size_t places =
      l.sheet ? static_cast<std::size_t>(FindSheet(l.sheet, {})->Places()) : 1;
  return (n + places - 1) / places;
}

TEST(CleanPdfWriter, IsAWholePdfAfterEveryAppend) {
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(l.name);
    test::TempFolder folder("clean_pdf");
    const std::vector<PrintedPage> labels = Labels(l.size, 23);
    ASSERT_EQ(labels.size(), 23u);
    CleanPdfWriter writer(Clean(l.sheet, l.outline));
    std::string file;
    std::size_t given = 0;
    // Appends of 1, 2, 3 ... labels: each leaves a whole PDF of every label so far.
    for (std::size_t n = 1; given < labels.size(); ++n) {
      const std::size_t take = std::min(n, labels.size() - given);
      file += writer.Append(std::span(labels).subspan(given, take));
      given += take;
      const fs::path cut = folder / ("after-" + std::to_string(given) + ".pdf");
      Write(cut, file);
      EXPECT_EQ(PdfFaults(cut), "") << given;
      const std::size_t pages = PagesOf(l, given);
      EXPECT_EQ(test::PdfPages(cut), static_cast<int>(pages)) << given;
      EXPECT_EQ(writer.page_count(), pages);
      const std::string last = "Person " + std::to_string(given);
      EXPECT_NE(
          Shell("pdftotext -f " + std::to_string(pages) + " '" + cut.string() + "' -").find(last),
          std::string::npos)
          << last;
    }
  }
}

// A list run's batch: many labels in one append, set on a few threads and written in their
// order, the same bytes every time.
TEST(CleanPdfWriter, ManyLabelsAtOnceAreWrittenInTheirOrder) {
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(l.name);
    test::TempFolder folder("clean_pdf");
    const std::vector<PrintedPage> labels = Labels(l.size, 24, false);
    const std::string file = CleanPdfWriter(Clean(l.sheet, l.outline)).Append(labels);
    EXPECT_EQ(CleanPdfWriter(Clean(l.sheet, l.outline)).Append(labels), file);
    Write(folder / "out.pdf", file);
    EXPECT_EQ(PdfFaults(folder / "out.pdf"), "");
    EXPECT_EQ(test::PdfPages(folder / "out.pdf"), static_cast<int>(PagesOf(l, 24)));
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const std::string name = "Person " + std::to_string(i + 1) + " ";
      EXPECT_NE(LabelText(folder / "out.pdf", l.sheet, i).find(name), std::string::npos) << name;
    }
    std::size_t forms = 0;
    for (std::size_t at = file.find("/Subtype /Form"); at != std::string::npos;
         at = file.find("/Subtype /Form", at + 1)) {
      ++forms;
    }
    EXPECT_EQ(forms, 1u);
  }
}

// The labels one append puts on a sheet are one content stream, compressed together, so a
// sheet costs little more than its labels' text: a stream each would be several times the
// file. Appended one by one, each label is a stream of its own; both read the same.
TEST(CleanPdfWriter, TheLabelsABatchPutsOnASheetAreOneStream) {
  const std::vector<PrintedPage> labels = Labels(1, 24, false);
  const std::string file = CleanPdfWriter(Clean("avery-5163")).Append(labels);
  std::vector<std::size_t> streams;  // in each sheet's contents
  for (std::size_t at = file.find("/Contents ["); at != std::string::npos;
       at = file.find("/Contents [", at + 1)) {
    const std::string list = file.substr(at, file.find(']', at) - at);
    std::size_t refs = 0;
    for (std::size_t r = list.find(" R"); r != std::string::npos; r = list.find(" R", r + 1))
      ++refs;
    streams.push_back(refs);
  }
  EXPECT_EQ(streams, (std::vector<std::size_t>{1, 1, 1}));  // 10, 10 and 4 labels
  test::TempFolder folder("clean_pdf");
  Write(folder / "batch.pdf", file);
  CleanPdfWriter one_by_one(Clean("avery-5163"));
  std::string apart;
  for (const PrintedPage& page : labels) apart += one_by_one.Append(std::span(&page, 1));
  Write(folder / "one.pdf", apart);
  EXPECT_EQ(PdfFaults(folder / "batch.pdf"), "");
  EXPECT_LT(file.size() * 2, apart.size());
  for (std::size_t n = 0; n < labels.size(); ++n) {
    EXPECT_EQ(LabelText(folder / "batch.pdf", "avery-5163", n),
              LabelText(folder / "one.pdf", "avery-5163", n))
        << n;
  }
}

// Labels Person from to from + n - 1 on 4 x 2 inch labels with that return address, each
// with a notation of its own among three.
std::vector<PrintedPage> Noted(const std::vector<std::string>& return_address, int n,
                               int from = 1) {
  std::string bytes = LabelJobSetUp(kFormLength[1]);
  for (int i = from; i < from + n; ++i) {
    bytes += LabelBytes(1, return_address, {"Person " + std::to_string(i), "Quay Street"},
                        "Note " + std::to_string(i % 3));
  }
  return Print(bytes);
}

// Many labels in one append, set on several threads while the writer writes those set, read
// as the same labels appended one at a time: each its own lines, notation and return
// address, in its place.
TEST(CleanPdfWriter, ABatchReadsAsItsLabelsAppendedOneByOne) {
  const std::vector<PrintedPage> labels = Noted(kReturnAddress, 40);
  ASSERT_EQ(labels.size(), 40u);
  test::TempFolder folder("clean_pdf");
  Write(folder / "batch.pdf", CleanPdfWriter(Clean()).Append(labels));
  CleanPdfWriter one_by_one(Clean());
  std::string file;
  for (const PrintedPage& page : labels) file += one_by_one.Append(std::span(&page, 1));
  Write(folder / "one.pdf", file);
  EXPECT_EQ(PdfFaults(folder / "batch.pdf"), "");
  for (std::size_t n = 0; n < labels.size(); ++n) {
    const std::string text = LabelText(folder / "batch.pdf", nullptr, n);
    EXPECT_EQ(text, LabelText(folder / "one.pdf", nullptr, n)) << n;
    for (const std::string& own : {"Person " + std::to_string(n + 1) + " ",
                                   "Note " + std::to_string((n + 1) % 3), kReturnAddress[0]}) {
      EXPECT_NE(text.find(own), std::string::npos) << own << " in " << text;
    }
  }
}

// The return address is laid out once a run, by every thread: another return address, in
// the same run or the next, is laid out for itself, and one met again is its form again.
TEST(CleanPdfWriter, EachReturnAddressIsItsOwnForm) {
  const std::vector<std::string> other = {"Max Mustermann", "Hauptstrasse 5", "Berlin"};
  const std::vector<std::vector<std::string>> runs[] = {
      {kReturnAddress, other, kReturnAddress},  // a run whose return address changes
      {other},                                  // the next run
  };
  for (const auto& run : runs) {
    test::TempFolder folder("clean_pdf");
    CleanPdfWriter writer(Clean());
    std::string file;
    int from = 1;
    for (const std::vector<std::string>& ret : run) {
      file += writer.Append(Noted(ret, 20, from));
      from += 20;
    }
    Write(folder / "out.pdf", file);
    EXPECT_EQ(PdfFaults(folder / "out.pdf"), "");
    std::size_t forms = 0;
    for (std::size_t at = file.find("/Subtype /Form"); at != std::string::npos;
         at = file.find("/Subtype /Form", at + 1)) {
      ++forms;
    }
    EXPECT_EQ(forms, run.size() == 1 ? 1u : 2u);
    for (std::size_t n = 0; n < 20 * run.size(); ++n) {
      const std::vector<std::string>& ret = run[n / 20];
      const std::vector<std::string>& not_ret = ret == other ? kReturnAddress : other;
      const std::string text = LabelText(folder / "out.pdf", nullptr, n);
      EXPECT_NE(text.find("Person " + std::to_string(n + 1) + " "), std::string::npos) << text;
      EXPECT_NE(text.find(ret[0]), std::string::npos) << ret[0] << " in " << text;
      EXPECT_EQ(text.find(not_ret[0]), std::string::npos) << not_ret[0] << " in " << text;
    }
  }
}

TEST(CleanPdfWriter, NothingPrintedIsOneBlankPage) {
  test::TempFolder folder("clean_pdf");
  for (const char* sheet : {static_cast<const char*>(nullptr), "avery-5163"}) {
    CleanPdfWriter writer(Clean(sheet));
    const std::string blank = writer.Append({});
    EXPECT_EQ(writer.Append({}), "");  // nothing new, nothing to add
    Write(folder / "blank.pdf", blank);
    EXPECT_EQ(PdfFaults(folder / "blank.pdf"), "");
    EXPECT_NE(Shell("pdfinfo '" + (folder / "blank.pdf").string() + "'")
                  .find(sheet ? "612 x 792 pts" : "288 x 144 pts"),
              std::string::npos);
    // The first label takes its place.
    const std::vector<PrintedPage> one = Labels(1, 1);
    Write(folder / "one.pdf", blank + writer.Append(one));
    EXPECT_EQ(PdfFaults(folder / "one.pdf"), "");
    EXPECT_EQ(test::PdfPages(folder / "one.pdf"), 1);
  }
}

TEST(CleanPdfWriter, AnAppendTakenBackIsGivenAgainWithWhatComesThen) {
  // Batches of a few labels, and batches big enough to be set on the crew.
  for (const int k : {1, 8}) {
    for (const Layout& l : kLayouts) {
      SCOPED_TRACE(l.name + std::string(k == 1 ? ", a few labels" : ", on the crew"));
      test::TempFolder folder("clean_pdf");
      const std::vector<PrintedPage> first = Labels(l.size, 3 * k);
      // New glyphs and the bold face: fonts written again, and one new.
      const std::vector<PrintedPage> second = Labels(l.size, 2 * k, false, 3 * k + 1);
      std::vector<PrintedPage> third = Labels(l.size, 2 * k, true, 5 * k + 1);
      third.push_back(Labels(l.size, 1, false, 7 * k + 1)[0]);
      CleanPdfWriter writer(Clean(l.sheet, l.outline));
      const std::string head = writer.Append(first);
      const std::string once = writer.Append(second);
      writer.UndoLastAppend();
      EXPECT_EQ(writer.Append(second), once);  // the same bytes again
      writer.UndoLastAppend();
      writer.UndoLastAppend();  // only the last one is taken back
      std::vector<PrintedPage> rest = second;
      rest.insert(rest.end(), third.begin(), third.end());
      const std::string file = head + writer.Append(rest);
      Write(folder / "out.pdf", file);
      EXPECT_EQ(PdfFaults(folder / "out.pdf"), "");
      const int all = 7 * k + 1;
      const std::size_t pages = PagesOf(l, static_cast<std::size_t>(all));
      EXPECT_EQ(test::PdfPages(folder / "out.pdf"), static_cast<int>(pages));
      for (int i = 1; i <= all; ++i) {
        const std::string text =
            LabelText(folder / "out.pdf", l.sheet, static_cast<std::size_t>(i - 1));
        const std::string name = "Person " + std::to_string(i) + " " + std::to_string(i) + " Quay";
        EXPECT_NE(text.find(name), std::string::npos) << name << " in " << text;
      }
      const std::string fonts = Shell("pdffonts '" + (folder / "out.pdf").string() + "'");
      EXPECT_NE(fonts.find("+DejaVuSans-Bold "), std::string::npos) << fonts;
    }
  }
}

// A font first made by an append taken back is made again as other objects: the pages name
// it as it is now, though the page before named the same fonts and form.
TEST(CleanPdfWriter, AFontMadeAgainAfterAnAppendTakenBackIsNamedAsItIsNow) {
  // Label n, its addressee told in bold (the bold face's font) under the same return address.
  const auto bold = [](int n) {
    PrintedPage page = Labels(1, 1, false, n)[0];
    auto text = std::make_shared<CleanLabelText>();
    text->addressee = {{"Person " + std::to_string(n), true}, {"Quay Street", true}};
    page.told_text = text;
    return page;
  };
  test::TempFolder folder("clean_pdf");
  CleanPdfWriter writer(Clean());
  const std::string head = writer.Append(Labels(1, 1));
  const std::vector<PrintedPage> taken_back = {Labels(1, 1, false, 2)[0], bold(3)};
  writer.Append(taken_back);
  writer.UndoLastAppend();
  const PrintedPage again = bold(2);
  const std::string file = head + writer.Append(std::span(&again, 1));
  Write(folder / "out.pdf", file);
  EXPECT_EQ(PdfFaults(folder / "out.pdf"), "");
  const std::string text = LabelText(folder / "out.pdf", nullptr, 1);
  EXPECT_NE(text.find("Person 2 Quay Street"), std::string::npos) << text;
  const std::string fonts = Shell("pdffonts '" + (folder / "out.pdf").string() + "'");
  EXPECT_NE(fonts.find("+DejaVuSans-Bold "), std::string::npos) << fonts;
}

TEST(CleanPdfWriter, TheLinesAreTextInEmbeddedTrueTypeSubsets) {
  struct Case {
    const char* name;
    int size;
    const char* sheet;
    bool bold;
    std::vector<std::string> fonts;  // pdffonts's names after the subset's tag
  } cases[] = {
      {"4.0 x 2.0", 1, nullptr, false, {"DejaVuSans"}},
      {"4.0 x 1.5 bold", 2, nullptr, true, {"DejaVuSans-Bold"}},
      {"3.5 x 1.0 double", 3, nullptr, false, {"DejaVuSans"}},
      {"avery-5163 bold", 1, "avery-5163", true, {"DejaVuSans-Bold"}},
      {"avery-5161 double", 3, "avery-5161", false, {"DejaVuSans"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder("clean_pdf");
    CleanPdfWriter writer(Clean(c.sheet));
    Write(folder / "out.pdf", writer.Append(Labels(c.size, 2, c.bold)));
    for (int i = 1; i <= 2; ++i) {
      const std::string text =
          LabelText(folder / "out.pdf", c.sheet, static_cast<std::size_t>(i - 1));
      std::size_t at = 0;
      for (const std::string& line :
           {std::string("Jane Q. Sender"), std::string("Springfield, IL 62704"),
            "Person " + std::to_string(i), std::to_string(i) + " Quay Street",
            std::string("Zoë's Town")}) {
        const std::size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in " << text;
        at = found + line.size();
      }
    }
    const std::string fonts = Shell("pdffonts '" + (folder / "out.pdf").string() + "'");
    for (const std::string& name : c.fonts) {
      const std::size_t row = fonts.find("+" + name + " ");
      ASSERT_NE(row, std::string::npos) << fonts;
      const std::string line = fonts.substr(row - 6, fonts.find('\n', row) - row + 6);
      EXPECT_NE(line.find("CID TrueType"), std::string::npos) << line;
      EXPECT_NE(line.find("Identity-H"), std::string::npos) << line;
      // embedded, a subset, with each glyph's text
      EXPECT_NE(line.find(" yes yes yes "), std::string::npos) << line;
    }
  }
}

// Labels whose addressee is told as these lines, the return address as the bytes say it.
std::vector<PrintedPage> Told(const std::vector<std::vector<std::string>>& addressees) {
  std::vector<PrintedPage> pages = Labels(1, static_cast<int>(addressees.size()));
  for (std::size_t i = 0; i < pages.size(); ++i) {
    auto text = std::make_shared<CleanLabelText>();
    for (const std::string& line : addressees[i]) text->addressee.push_back({line, false});
    pages[i].told_text = text;
  }
  return pages;
}

// The rows of pdffonts after its heading, and whether each says its font has a ToUnicode.
std::vector<std::pair<std::string, bool>> FontsWithText(const fs::path& pdf) {
  std::istringstream rows(Shell("pdffonts '" + pdf.string() + "'"));
  std::vector<std::pair<std::string, bool>> out;
  std::string row;
  for (int skip = 0; skip < 2 && std::getline(rows, row); ++skip) {
  }
  while (std::getline(rows, row)) {
    std::istringstream words(row);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.size() < 5) continue;
    // name ... emb sub uni object id: the uni column is the fourth from the end
    out.emplace_back(w[0], w[w.size() - 3] == "yes");
  }
  return out;
}

TEST(CleanPdfWriter, RightToLeftLinesReadInTheirOrderAsLeftToRightOnes) {
  const std::vector<std::vector<std::string>> first = {
      {"שלום עליכם", "رحوب الرشيد", "Zoë Quay"},
      {"Σωκράτης", "תל אביב", "Юрий Гагарин"},
  };
  // New glyphs in every face, so that each font and its text are written again.
  const std::vector<std::vector<std::string>> second = {
      {"רחוב הרצל", "محمد سليم", "Ωmega Street"},
  };
  for (const char* sheet : {static_cast<const char*>(nullptr), "avery-5163"}) {
    SCOPED_TRACE(sheet ? sheet : "a page a label");
    test::TempFolder folder("clean_pdf");
    CleanPdfWriter writer(Clean(sheet));
    const std::string head = writer.Append(Told(first));
    writer.Append(Told(second));
    writer.UndoLastAppend();  // written again below, with its fonts
    std::vector<PrintedPage> pages = Told(second);
    const std::string file = head + writer.Append(pages);
    Write(folder / "out.pdf", file);
    EXPECT_EQ(PdfFaults(folder / "out.pdf"), "");
    std::vector<std::vector<std::string>> all = first;
    all.insert(all.end(), second.begin(), second.end());
    for (std::size_t n = 0; n < all.size(); ++n) {
      const std::string text = LabelText(folder / "out.pdf", sheet, n);
      std::size_t at = 0;
      for (const std::string& line : all[n]) {
        const std::size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in " << text;
        at = found + line.size();
      }
    }
    // Laid out as on the page, each line still reads in its own order.
    const std::string layout = Shell("pdftotext -layout '" + (folder / "out.pdf").string() + "' -");
    for (const auto& lines : all) {
      for (const std::string& line : lines) {
        EXPECT_NE(layout.find(line), std::string::npos) << line << " in " << layout;
      }
    }
    const auto fonts = FontsWithText(folder / "out.pdf");
    ASSERT_FALSE(fonts.empty());
    for (const auto& [name, uni] : fonts) EXPECT_TRUE(uni) << name;
  }
}

TEST(CleanPdfWriter, AGlyphOfTwoTextsReadsAsEachLabelHasIt) {
  // "fi" is drawn as one glyph, the one of the ligature's own character \uFB01 (and the
  // return address's "Springfield" has it too): each label reads as its own text,
  // whichever came first.
  const std::vector<std::vector<std::string>> labels = {
      {"fish"}, {"\uFB01sh"}, {"fish", "\uFB01sh"}};
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "the ligature's character first" : "f and i first");
    std::vector<std::vector<std::string>> order = labels;
    if (reversed) std::swap(order[0], order[1]);
    test::TempFolder folder("clean_pdf");
    CleanPdfWriter writer(Clean());
    Write(folder / "out.pdf", writer.Append(Told(order)));
    EXPECT_EQ(PdfFaults(folder / "out.pdf"), "");
    for (std::size_t n = 0; n < order.size(); ++n) {
      const std::string page = std::to_string(n + 1);
      const std::string text = Shell("pdftotext -f " + page + " -l " + page + " '" +
                                     (folder / "out.pdf").string() + "' -");
      for (const std::string& line : order[n]) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
      }
    }
  }
}

TEST(CleanPdfWriter, TheReturnAddressIsOneFormOnEveryLabel) {
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(l.name);
    CleanPdfWriter writer(Clean(l.sheet));
    std::string file;
    const std::vector<PrintedPage> labels = Labels(l.size, 30);
    for (std::size_t i = 0; i < labels.size(); i += 7) {
      file += writer.Append(std::span(labels).subspan(i, std::min<std::size_t>(7, 30 - i)));
    }
    std::size_t forms = 0, placed = 0;
    for (std::size_t at = file.find("/Subtype /Form"); at != std::string::npos;
         at = file.find("/Subtype /Form", at + 1)) {
      ++forms;
    }
    test::TempFolder folder("clean_pdf");
    Write(folder / "out.pdf", file);
    EXPECT_EQ(forms, 1u);
    // Each label places it, and reads its lines.
    const std::string text = Shell("pdftotext '" + (folder / "out.pdf").string() + "' -");
    for (std::size_t at = text.find("Jane Q. Sender"); at != std::string::npos;
         at = text.find("Jane Q. Sender", at + 1)) {
      ++placed;
    }
    EXPECT_EQ(placed, 30u);
  }
}

// A page rendered as grey pixels by poppler (pdftoppm), 0 black.
PageImage Rendered(const fs::path& pdf, double dpi, int page = 1) {
  const fs::path out = pdf.parent_path() / "page";
  Shell("pdftoppm -gray -r " + std::to_string(static_cast<int>(dpi)) + " -f " +
        std::to_string(page) + " -l " + std::to_string(page) + " -singlefile '" + pdf.string() +
        "' '" + out.string() + "'");
  std::ifstream in(out.string() + ".pgm", std::ios::binary);
  std::string magic;
  int max = 0;
  PageImage image;
  in >> magic >> image.width >> image.height >> max;
  in.get();
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  in.read(reinterpret_cast<char*>(image.pixels.data()),
          static_cast<std::streamsize>(image.pixels.size()));
  return image;
}

struct InkBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};
InkBox InkIn(const PageImage& image, int x0, int y0, int x1, int y1) {
  InkBox box;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (image.pixels[static_cast<std::size_t>(y) * image.width + x] > 128) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

TEST(CleanPdfWriter, TheInkIsWhereTheCleanPictureHasItInsideEachInset) {
  constexpr double kDpi = 300;
  const int inset = static_cast<int>(kDefaultInset * kDpi);
  for (int size : {1, 2, 3}) {
    SCOPED_TRACE(size);
    test::TempFolder folder("clean_pdf");
    const PrintedPage page = Labels(size, 1, size == 2)[0];
    CleanPdfWriter writer(Clean());
    Write(folder / "out.pdf", writer.Append(std::span(&page, 1)));
    const PageImage pdf = Rendered(folder / "out.pdf", kDpi);
    const PageImage png = RasterisePage(page, kDpi, Clean());
    ASSERT_EQ(pdf.width, png.width);
    ASSERT_EQ(pdf.height, png.height);
    std::vector<int> edges = {0};
    for (double split : LabelSplits(SheetOf(page))) edges.push_back(static_cast<int>(split * kDpi));
    edges.push_back(pdf.height);
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
      // Band by band (the blocks, the lines), each one's ink inside the other's to two
      // pixels either way.
      for (int y = edges[i]; y < edges[i + 1]; y += 15) {
        const int y1 = std::min(y + 15, edges[i + 1]);
        for (const auto& [one, other] : {std::pair{&pdf, &png}, std::pair{&png, &pdf}}) {
          const InkBox inner = InkIn(*one, 0, y, one->width, y1);
          if (inner.empty()) continue;
          const InkBox outer =
              InkIn(*other, 0, std::max(0, y - 2), other->width, std::min(other->height, y1 + 2));
          ASSERT_FALSE(outer.empty()) << "rows " << y;
          EXPECT_GE(inner.left, outer.left - 2) << "rows " << y;
          EXPECT_LE(inner.right, outer.right + 2) << "rows " << y;
        }
      }
      const InkBox box = InkIn(pdf, 0, edges[i], pdf.width, edges[i + 1]);
      ASSERT_FALSE(box.empty());
      EXPECT_GE(box.left, inset);
      EXPECT_LT(box.right, pdf.width - inset);
      EXPECT_GE(box.top, edges[i] + inset);
      EXPECT_LT(box.bottom, edges[i + 1] - inset);
    }
  }
}

}  // namespace
}  // namespace lablox
