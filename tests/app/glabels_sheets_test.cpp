// glabels' template files as the package glabels-data installs them, read as --sheet reads
// them; where they are looked for; the system's paper.
#include "app/glabels_sheets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "app/options.h"
#include "app/sheet_choice.h"

namespace lablox {
namespace {

const std::filesystem::path kInstalled = "/usr/share/libglabels-3.0/templates";

bool Installed() {
  std::error_code ec;
  return std::filesystem::is_directory(kInstalled, ec);
}

std::vector<SheetTemplate> BuiltIns() {
  return {BuiltInSheets().begin(), BuiltInSheets().end()};
}

GlabelsSheets InstalledSheets() {
  GlabelsFolders folders;
  folders.data = {kInstalled};
  return LoadGlabelsSheets(folders, BuiltIns());
}

TEST(GlabelsData, EveryFileTheirPackageShipsIsReadWithItsNamesEquivalentsAndRefusals) {
  if (!Installed()) GTEST_SKIP() << "glabels-data is not installed (apt install glabels-data)";
  std::size_t templates = 0, equivalents = 0, files = 0;
  std::map<std::string, std::size_t> shapes;
  std::set<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(kInstalled)) {
    if (item.path().extension() != ".xml") continue;
    ++files;
    std::ifstream in(item.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const GlabelsFile file = ParseGlabelsTemplates(text, item.path().string());
    ASSERT_EQ(file.error, "");
    for (const GlabelsEntry& e : file.entries) {
      ++templates;
      EXPECT_TRUE(names.insert(e.name).second) << "a second " << e.name;
      for (const char c : e.name) {
        EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                    c == '_')
            << e.name;
      }
      if (!e.equivalent_of.empty()) {
        ++equivalents;
      } else {
        ++shapes[e.shape];
      }
    }
  }
  // glabels-data 3.4.1, as Debian 12 ships it.
  EXPECT_EQ(files, 38u);
  EXPECT_EQ(templates, 1756u);
  EXPECT_EQ(equivalents, 630u);
  EXPECT_EQ(shapes["rectangular"], 930u);
  EXPECT_EQ(shapes["round"], 84u);
  EXPECT_EQ(shapes["CD"], 87u);
  EXPECT_EQ(shapes["elliptic"], 25u);

  const GlabelsSheets sheets = InstalledSheets();
  EXPECT_TRUE(sheets.installed);
  EXPECT_TRUE(sheets.warnings.empty());
  // avery-5161, 5162 and 5163 are the built-in ones.
  EXPECT_EQ(sheets.entries.size(), 1756u - 3);
  std::size_t printable = 0;
  for (const GlabelsEntry& e : sheets.entries) {
    EXPECT_NE(e.sheet.has_value(), !e.refusal.empty()) << e.name;
    if (e.sheet) {
      ++printable;
      EXPECT_EQ(e.sheet->name, e.name);
      EXPECT_GE(e.sheet->Places(), 1) << e.name;
    }
    if (e.shape != "rectangular" && !e.shape.empty()) {
      EXPECT_FALSE(e.sheet) << e.name;
    }
  }
  EXPECT_GT(printable, 1000u);
  struct Refused {
    const char* name;
    const char* why;
  } refused[] = {
      {"avery-3274.2", "a round label, 1.5 in across: LABLOX prints on rectangular labels only"},
      {"avery-8293", "a round label, 1.5 in across: LABLOX prints on rectangular labels only"},
      {"avery-l6015", "a CD label: LABLOX prints on rectangular labels only"},
  };
  for (const Refused& r : refused) {
    const GlabelsEntry* e = FindGlabels(r.name, sheets.entries);
    ASSERT_NE(e, nullptr) << r.name;
    EXPECT_EQ(e->refusal, r.why);
  }
}

TEST(GlabelsData, EquivalentsAreAcceptedByTheirNamesAndTheBuiltInOnesKeepTheirFigures) {
  if (!Installed()) GTEST_SKIP() << "glabels-data is not installed (apt install glabels-data)";
  const GlabelsSheets sheets = InstalledSheets();
  const GlabelsEntry* e = FindGlabels("avery-8163", sheets.entries);
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(e->sheet);
  EXPECT_EQ(e->equivalent_of, "avery-5163");
  EXPECT_DOUBLE_EQ(e->sheet->left, 0.15625);  // the built-in avery-5163's, not glabels' 0.1625
  EXPECT_EQ(e->sheet->Places(), 10);
  // An equivalent of an equivalent: Herma 10801 is 4608, which is 4102.
  const GlabelsEntry* chain = FindGlabels("herma-10801", sheets.entries);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->equivalent_of, "herma-4102");
  EXPECT_TRUE(chain->sheet) << chain->refusal;
}

TEST(GlabelsData, APartsPlacesAtOneHundredDotsAnInchOnLetterAndA4) {
  if (!Installed()) GTEST_SKIP() << "glabels-data is not installed (apt install glabels-data)";
  const GlabelsSheets sheets = InstalledSheets();
  struct Case {
    const char* name;
    const char* paper;
    int place;
    long x, y, width, height;  // 1/100 inch
  } cases[] = {
      {"avery-8163", "Letter", 0, 16, 50, 400, 200},
      {"avery-8163", "Letter", 3, 434, 250, 400, 200},
      {"avery-8163", "Letter", 9, 434, 850, 400, 200},
      {"avery-5260", "Letter", 0, 16, 50, 263, 100},
      {"avery-5260", "Letter", 29, 572, 950, 263, 100},
      {"avery-l7163", "A4", 0, 13, 60, 390, 150},
      {"avery-l7163", "A4", 13, 419, 960, 390, 150},
      {"herma-5095", "A4", 3, 35, 874, 756, 242},
      {"zweckform-3475", "A4", 23, 552, 1010, 276, 142},
  };
  for (const Case& c : cases) {
    const GlabelsEntry* e = FindGlabels(c.name, sheets.entries);
    ASSERT_NE(e, nullptr) << c.name;
    ASSERT_TRUE(e->sheet) << c.name << ": " << e->refusal;
    EXPECT_EQ(e->sheet->paper.name, c.paper) << c.name;
    const SheetPlace p = PlaceOnSheet(*e->sheet, c.place);
    const auto at100 = [](double inches) { return std::lround(inches * 100); };
    EXPECT_EQ(at100(p.x), c.x) << c.name << " place " << c.place;
    EXPECT_EQ(at100(p.y), c.y) << c.name << " place " << c.place;
    EXPECT_EQ(at100(p.width), c.width) << c.name;
    EXPECT_EQ(at100(p.height), c.height) << c.name;
  }
}

TEST(GlabelsSheets, TheUsersFolderFirstThenEachDataFolder) {
  const GlabelsFolders a = GlabelsFoldersOf("/xdg", "/home/ada", "/opt/share:relative:/usr/share");
  ASSERT_EQ(a.users.size(), 1u);
  EXPECT_EQ(a.users[0], "/xdg/libglabels/templates");
  ASSERT_EQ(a.data.size(), 2u);
  EXPECT_EQ(a.data[0], "/opt/share/libglabels-3.0/templates");
  EXPECT_EQ(a.data[1], "/usr/share/libglabels-3.0/templates");
  const GlabelsFolders b = GlabelsFoldersOf(nullptr, "/home/ada", "");
  EXPECT_EQ(b.users.at(0), "/home/ada/.config/libglabels/templates");
  ASSERT_EQ(b.data.size(), 2u);
  EXPECT_EQ(b.data[0], "/usr/local/share/libglabels-3.0/templates");
  EXPECT_TRUE(GlabelsFoldersOf(nullptr, nullptr, nullptr).users.empty());
}

TEST(GlabelsSheets, TheUsersOwnTemplatesComeFirstAndABadFileIsSaidAndPassedOver) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("glabels-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "user");
  std::filesystem::create_directories(root / "data");
  const auto write = [](const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p) << text;
  };
  const std::string mine =
      "<Glabels-templates><Template brand=\"Mine\" part=\"1\" size=\"A4\" _description=\"Mine\">"
      "<Label-rectangle id=\"0\" width=\"90mm\" height=\"50mm\"><Layout nx=\"2\" ny=\"5\" "
      "x0=\"10mm\" y0=\"20mm\" dx=\"95mm\" dy=\"52mm\"/></Label-rectangle></Template>"
      "</Glabels-templates>";
  write(root / "user" / "mine-1.template", mine);
  std::string theirs = mine;
  theirs.replace(theirs.find("x0=\"10mm\""), 9, "x0=\"12mm\"");
  write(root / "data" / "mine-templates.xml", theirs);
  write(root / "data" / "broken-templates.xml", "<Glabels-templates><Template>");
  write(root / "data" / "notes.txt", "not a template file");
  GlabelsFolders folders;
  folders.users = {root / "user"};
  folders.data = {root / "missing", root / "data"};
  const GlabelsSheets sheets = LoadGlabelsSheets(folders, {});
  std::filesystem::remove_all(root);
  EXPECT_TRUE(sheets.installed);
  ASSERT_EQ(sheets.entries.size(), 1u);
  ASSERT_TRUE(sheets.entries[0].sheet);
  EXPECT_NEAR(sheets.entries[0].sheet->left, 10 / 25.4, 1e-12);  // the user's
  ASSERT_EQ(sheets.warnings.size(), 1u);
  EXPECT_NE(sheets.warnings[0].find("broken-templates.xml:1: "), std::string::npos)
      << sheets.warnings[0];
}

TEST(GlabelsSheets, WithoutGlabelsDataAPartNumberSaysThePackageToInstall) {
  Options options;
  options.sheet = "avery-8163";
  const Result<SheetChoice> missing = ChooseSheet(options, SheetsFile{}, GlabelsSheets{});
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error().find("there is no sheet template 'avery-8163'"), std::string::npos);
  EXPECT_NE(missing.error().find("apt install glabels-data"), std::string::npos) << missing.error();
  // The built-in ones work alone.
  options.sheet = "avery-5163";
  const Result<SheetChoice> builtin = ChooseSheet(options, SheetsFile{}, GlabelsSheets{});
  ASSERT_TRUE(builtin) << builtin.error();
  EXPECT_TRUE(builtin->sheet);
  // Installed, a name that is not there is only that.
  GlabelsSheets installed;
  installed.installed = true;
  options.sheet = "avery-0000";
  const Result<SheetChoice> unknown = ChooseSheet(options, SheetsFile{}, installed);
  EXPECT_EQ(unknown.error().find("apt install"), std::string::npos) << unknown.error();
  // A refused one says why.
  GlabelsEntry round;
  round.name = "avery-3274.2";
  round.refusal = "a round label, 1.5 in across: LABLOX prints on rectangular labels only";
  installed.entries.push_back(round);
  options.sheet = "avery-3274.2";
  EXPECT_EQ(ChooseSheet(options, SheetsFile{}, installed).error(),
            "option --sheet: avery-3274.2 is a round label, 1.5 in across: LABLOX prints on "
            "rectangular labels only");
}

TEST(GlabelsSheets, TheSystemsPaperFromPapersizeOrLibpapersFile) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("papersize-" + std::to_string(::getpid()));
  std::ofstream(file) << "# the system's paper\n  a4\n";
  EXPECT_EQ(SystemPaper("letter", nullptr, file), "Letter");
  EXPECT_EQ(SystemPaper("A4", nullptr, file), "A4");
  EXPECT_EQ(SystemPaper(nullptr, nullptr, file), "A4");
  EXPECT_EQ(SystemPaper("", file.c_str(), "/nonexistent"), "A4");
  EXPECT_EQ(SystemPaper("legal", nullptr, file), "");
  EXPECT_EQ(SystemPaper(nullptr, nullptr, "/nonexistent"), "");
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace lablox
