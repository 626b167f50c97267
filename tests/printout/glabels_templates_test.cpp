// glabels' template files read as sheets: names, lengths in every unit, equivalents, and the
// shapes and papers no sheet is made of, refused with the reason.
#include "printout/glabels_templates.h"

#include <gtest/gtest.h>

#include <string>

namespace lablox {
namespace {

// A small file of our own, in the form glabels' template files take.
constexpr const char* kFixture = R"(<?xml version="1.0"?>
<Glabels-templates xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Acme" part="10 A" size="US-Letter" _description="Shipping Labels">
    <Meta category="label"/>
    <Label-rectangle id="0" width="4in" height="144" round="0.125in">
      <Markup-margin size="0.125in"/>
      <Layout nx="2" ny="5" x0="0.15625in" y0="36pt" dx="4.1875in" dy="2in"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="20" equiv="10 A"/>
  <Template brand="Acme" part="30" equiv="20"/>
  <Template brand="Acme" part="40" equiv="99"/>
  <Template brand="Acme" part="R1" size="A4" _description="Round">
    <Label-round id="0" radius="0.75in"><Layout nx="4" ny="5" x0="1cm" y0="1cm" dx="5cm" dy="5cm"/></Label-round>
  </Template>
  <Template brand="Acme" part="CD1" size="A4" _description="Disc">
    <Label-cd id="0" radius="58.5mm" hole="20mm"><Layout nx="1" ny="2" x0="0" y0="0" dx="0" dy="140mm"/></Label-cd>
  </Template>
  <Template brand="Acme" part="E1" size="A4" description="Oval">
    <Label-ellipse id="0" width="60mm" height="40mm"><Layout nx="3" ny="6" x0="5mm" y0="5mm" dx="65mm" dy="45mm"/></Label-ellipse>
  </Template>
  <Template brand="Acme" part="A5-1" size="A5" _description="Small">
    <Label-rectangle id="0" width="60mm" height="30mm"><Layout nx="2" ny="4" x0="5mm" y0="5mm" dx="65mm" dy="35mm"/></Label-rectangle>
  </Template>
  <Template brand="Acme" part="M2" size="A4" _description="Metric">
    <Label-rectangle id="0" width="9.91cm" height="38.1mm"><Layout nx="2" ny="7" x0="4.65mm" y0="15.15mm" dx="101.6mm" dy="9pc"/></Label-rectangle>
  </Template>
  <Template brand="Acme" part="OVER" size="US-Letter" _description="Too many">
    <Label-rectangle id="0" width="4in" height="2in"><Layout nx="3" ny="5" x0="0in" y0="0in" dx="4in" dy="2in"/></Label-rectangle>
  </Template>
  <Template brand="Acme" part="TWO" size="US-Letter" _description="Two grids">
    <Label-rectangle id="0" width="1in" height="1in">
      <Layout nx="1" ny="1" x0="0in" y0="0in" dx="1in" dy="1in"/>
      <Layout nx="1" ny="1" x0="2in" y0="0in" dx="1in" dy="1in"/>
    </Label-rectangle>
  </Template>
</Glabels-templates>
)";

const GlabelsEntry& Entry(const std::vector<GlabelsEntry>& entries, const std::string& name) {
  static const GlabelsEntry none;
  const GlabelsEntry* e = FindGlabels(name, entries);
  EXPECT_NE(e, nullptr) << name;
  return e != nullptr ? *e : none;
}

TEST(GlabelsTemplates, LengthsInEveryUnitTheFilesUseAndPointsWithoutOne) {
  struct Case {
    const char* text;
    double inches;
  } cases[] = {{"4in", 4},    {"144pt", 2},         {"144", 2},
               {"25.4mm", 1}, {"2.54cm", 1},        {"3pc", 0.5},
               {"-1in", -1},  {"0.0625in", 0.0625}, {"5.66929pt", 5.66929 / 72}};
  for (const Case& c : cases) {
    const auto got = GlabelsLength(c.text);
    ASSERT_TRUE(got) << c.text;
    EXPECT_NEAR(*got, c.inches, 1e-12) << c.text;
  }
  for (const char* bad : {"", "in", "4 inches", "4ft", "nan", "1e999in", "4,5mm"}) {
    EXPECT_FALSE(GlabelsLength(bad)) << bad;
  }
}

TEST(GlabelsTemplates, NamesAreBrandAndPartInLowerCaseWithOneDashForEachRunOfOthers) {
  EXPECT_EQ(GlabelsName("Avery", "8163"), "avery-8163");
  EXPECT_EQ(GlabelsName("Avery", "L7163"), "avery-l7163");
  EXPECT_EQ(GlabelsName("Sigel", "LA 505"), "sigel-la-505");
  EXPECT_EQ(GlabelsName("Online Labels", "OL9600 (spin label)"), "online-labels-ol9600-spin-label");
  EXPECT_EQ(GlabelsName("Ascom", "A4/24/MKII"), "ascom-a4-24-mkii");
  EXPECT_EQ(GlabelsName("DataBecker", "BC?"), "databecker-bc");
  EXPECT_EQ(GlabelsName("Avery", "3274.1"), "avery-3274.1");
}

TEST(GlabelsTemplates, ARectangularTemplateIsASheetInInches) {
  GlabelsFile file = ParseGlabelsTemplates(kFixture, "fixture.xml");
  ASSERT_EQ(file.error, "");
  ASSERT_EQ(file.entries.size(), 11u);
  ResolveGlabelsEquivalents(file.entries, {});
  const GlabelsEntry& a = Entry(file.entries, "acme-10-a");
  ASSERT_TRUE(a.sheet);
  EXPECT_EQ(a.description, "Shipping Labels");
  EXPECT_EQ(a.sheet->paper.name, "Letter");
  EXPECT_DOUBLE_EQ(a.sheet->label_width, 4);
  EXPECT_DOUBLE_EQ(a.sheet->label_height, 2);  // 144 points
  EXPECT_EQ(a.sheet->columns, 2);
  EXPECT_EQ(a.sheet->rows, 5);
  EXPECT_DOUBLE_EQ(a.sheet->top, 0.5);  // 36pt
  EXPECT_DOUBLE_EQ(a.sheet->left, 0.15625);
  EXPECT_EQ(a.sheet->label_size, 1);
  EXPECT_TRUE(a.sheet->glabels);
  EXPECT_FALSE(a.sheet->metric);

  const GlabelsEntry& m = Entry(file.entries, "acme-m2");
  ASSERT_TRUE(m.sheet);
  EXPECT_EQ(m.sheet->paper.name, "A4");
  EXPECT_TRUE(m.sheet->metric);
  EXPECT_NEAR(m.sheet->label_width, 99.1 / 25.4, 1e-12);
  EXPECT_NEAR(m.sheet->pitch_y, 1.5, 1e-12);  // 9pc
  EXPECT_EQ(m.refusal, "");
}

TEST(GlabelsTemplates, EquivalentsTakeTheirTemplatesSheetUnderTheirOwnNames) {
  GlabelsFile file = ParseGlabelsTemplates(kFixture, "fixture.xml");
  ResolveGlabelsEquivalents(file.entries, {});
  for (const char* name : {"acme-20", "acme-30"}) {  // acme-30 is an equivalent of one
    const GlabelsEntry& e = Entry(file.entries, name);
    ASSERT_TRUE(e.sheet) << name << ": " << e.refusal;
    EXPECT_EQ(e.sheet->name, name);
    EXPECT_EQ(e.equivalent_of, "acme-10-a");
    EXPECT_EQ(e.description, "Shipping Labels");
    EXPECT_EQ(e.sheet->Places(), 10);
  }
  EXPECT_EQ(Entry(file.entries, "acme-40").refusal, "an equivalent of acme-99, which is not there");
  // Named in any case.
  EXPECT_NE(FindGlabels("ACME-20", file.entries), nullptr);
}

TEST(GlabelsTemplates, ATemplateFoundBeforeGivesItsEquivalentsItsSheet) {
  GlabelsFile file = ParseGlabelsTemplates(kFixture, "fixture.xml");
  SheetTemplate ours;
  ours.name = "acme-10-a";
  ours.left = 0.25;
  ResolveGlabelsEquivalents(file.entries, {ours});
  const GlabelsEntry& e = Entry(file.entries, "acme-20");
  ASSERT_TRUE(e.sheet);
  EXPECT_EQ(e.sheet->name, "acme-20");
  EXPECT_DOUBLE_EQ(e.sheet->left, 0.25);
}

TEST(GlabelsTemplates, ShapesAndPapersWithoutASheetAreRefusedWithTheReason) {
  GlabelsFile file = ParseGlabelsTemplates(kFixture, "fixture.xml");
  ResolveGlabelsEquivalents(file.entries, {});
  struct Case {
    const char* name;
    const char* shape;
    const char* refusal;
  } cases[] = {
      {"acme-r1", "round",
       "a round label, 1.5 in across: LABLOX prints on rectangular labels only"},
      {"acme-cd1", "CD", "a CD label: LABLOX prints on rectangular labels only"},
      {"acme-e1", "elliptic", "an elliptic label: LABLOX prints on rectangular labels only"},
      {"acme-a5-1", "rectangular",
       "a sheet of A5 paper: LABLOX prints on Letter and A4 sheets only"},
      {"acme-over", "rectangular", "a sheet whose labels reach past the paper"},
      {"acme-two", "rectangular",
       "a sheet whose labels are in 2 grids: LABLOX prints on sheets of one grid only"},
  };
  for (const Case& c : cases) {
    const GlabelsEntry& e = Entry(file.entries, c.name);
    EXPECT_FALSE(e.sheet) << c.name;
    EXPECT_EQ(e.shape, c.shape) << c.name;
    EXPECT_EQ(e.refusal, c.refusal) << c.name;
  }
  EXPECT_EQ(Entry(file.entries, "acme-e1").description, "Oval");
}

TEST(GlabelsTemplates, XmlThatIsNotWellFormedIsNamedWithItsLineAndGivesNothing) {
  const GlabelsFile file = ParseGlabelsTemplates(
      "<Glabels-templates>\n<Template brand=\"A\" part=\"1\">\n</Glabels-templates>\n", "bad.xml");
  EXPECT_TRUE(file.entries.empty());
  EXPECT_EQ(file.error.rfind("bad.xml:3: ", 0), 0u) << file.error;
  // Another glabels file (its paper sizes) is well-formed and holds no template.
  const GlabelsFile papers = ParseGlabelsTemplates(
      "<Glabels-paper-sizes><Paper-size id=\"A4\" width=\"210mm\" height=\"297mm\"/>"
      "</Glabels-paper-sizes>",
      "paper-sizes.xml");
  EXPECT_EQ(papers.error, "");
  EXPECT_TRUE(papers.entries.empty());
}

TEST(GlabelsTemplates, TheListSaysPaperSizeGridAndFitsOrTheRefusalTheFirstPaperFirst) {
  GlabelsFile file = ParseGlabelsTemplates(kFixture, "fixture.xml");
  ResolveGlabelsEquivalents(file.entries, {});
  const std::string letter_first = GlabelsListText(file.entries, "acme-", "Letter");
  EXPECT_EQ(
      letter_first.rfind("acme-10-a        Letter  4 x 2 in           2 x 5    fits 4.0 x 2.0, "
                         "4.0 x 1.5, 3.5 x 1.0 (Shipping Labels)\n",
                         0),
      0u)
      << letter_first;
  EXPECT_NE(letter_first.find("acme-30          Letter  4 x 2 in           2 x 5    fits "
                              "4.0 x 2.0, 4.0 x 1.5, 3.5 x 1.0 (Shipping Labels, as acme-10-a)\n"),
            std::string::npos);
  EXPECT_NE(letter_first.find("acme-r1          -       a round label, 1.5 in across"),
            std::string::npos);
  const std::string a4_first = GlabelsListText(file.entries, "", "A4");
  EXPECT_EQ(a4_first.rfind("acme-m2          A4      99.1 x 38.1 mm", 0), 0u) << a4_first;
  // The text is looked for in names and descriptions, in any case.
  EXPECT_EQ(GlabelsListText(file.entries, "OVAL", ""),
            "acme-e1          -       an elliptic label: LABLOX prints on rectangular labels only "
            "(Oval)\n");
  EXPECT_EQ(GlabelsListText(file.entries, "no such text", ""), "");
}

}  // namespace
}  // namespace lablox
