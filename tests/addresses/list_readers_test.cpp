// The CSV and vCard readers, from the text of a list to its records: quoting, line ends,
// byte-order marks, folding, fields left out, and lists that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addresses/list_format.h"
#include "addresses/list_source.h"

namespace lablox::test {
namespace {

// A record as "line: Name|Company|Dept|Street|City|State|Zip|Ext|Notation", and its
// problem after " ! " when it has one.
std::string Described(const AddressRecord& r) {
  std::string out = std::to_string(r.line) + ":";
  for (int i = 1; i <= kAddressFields; ++i) {
    out += (i == 1 ? " " : "|") + r.fields[static_cast<std::size_t>(i)];
  }
  if (!r.problem.empty()) out += " ! " + r.problem;
  return out;
}

struct Read {
  std::vector<std::string> records;
  std::string warning;
  std::string error;  // "line: message" of a list that cannot be read
};

Read ReadAll(const std::string& text) {
  Read out;
  TextListSource source(text);
  try {
    const auto reader = ReaderFor(source);
    AddressRecord record;
    while (reader->Next(record)) out.records.push_back(Described(record));
    out.warning = reader->Warning();
  } catch (const ListError& e) {
    out.error = std::to_string(e.line) + ": " + e.what();
  }
  return out;
}

struct Case {
  const char* what;
  std::string text;
  std::vector<std::string> records;
};

void ExpectRecords(const Case& c) {
  const Read read = ReadAll(c.text);
  EXPECT_EQ(read.error, "") << c.what;
  EXPECT_EQ(read.records, c.records) << c.what;
}

TEST(CsvReader, ReadsRecordsAsTheHeaderNamesThem) {
  const Case cases[] = {
      {"columns in the header's order",
       "Name,Company,Dept,Street,City,State,Zip,Ext,Notation\nAda,AE,R&D,12 "
       "Main,Springfield,IL,62701,1234,Hi\n",
       {"2: Ada|AE|R&D|12 Main|Springfield|IL|62701|1234|Hi"}},
      {"any order and letter case, missing columns empty",
       "zip,NAME, City \n62701,Ada,Springfield\n",
       {"2: Ada||||Springfield||62701||"}},
      {"quoted fields with commas, doubled quotes and a line end",
       "Name,Street\n\"Babbage, Charles\",\"The \"\"Engine\"\" House\"\n\"Two\nlines\",x\n",
       {"2: Babbage, Charles|||The \"Engine\" House|||||", "3: Two\nlines|||x|||||"}},
      {"CR LF line ends, and none at the end",
       "Name,City\r\nAda,Springfield\r\nBob,Town",
       {"2: Ada||||Springfield||||", "3: Bob||||Town||||"}},
      {"a byte-order mark before the header", "\xEF\xBB\xBFName,Zip\nAda,1\n", {"2: Ada||||||1||"}},
      {"empty lines and rows of empty cells are no addresses",
       "Name,Zip\n\nAda,1\n,\n  , \n\r\nBob,2\n",
       {"3: Ada||||||1||", "7: Bob||||||2||"}},
      {"a short record's missing fields are empty", "Name,Company,City\nAda\n", {"2: Ada||||||||"}},
      {"blanks in a field are the field's", "Name\n  Ada  \n", {"2:   Ada  ||||||||"}},
      {"Dept. names the Dept column", "Name,Dept.\nAda,Sales\n", {"2: Ada||Sales||||||"}},
      {"a header alone", "Name,Zip\n", {}},
      {"nothing at all", "", {}},
  };
  for (const Case& c : cases) ExpectRecords(c);
}

TEST(CsvReader, TellsWhatIsWrongWithARecord) {
  const Case cases[] = {
      {"more fields than the header names",
       "Name,City\nSpringfield, IL,x\n",
       {"2: Springfield|||| IL|||| ! the record has 3 fields, the header names 2 (a comma in a "
        "field that is not in quotes?)"}},
      {"text after a closing quote",
       "Name,City\n\"Ada\" L,x\nBob,y\n",
       {"2: Ada||||x|||| ! text follows the closing quote of a field", "3: Bob||||y||||"}},
      {"a quote never closed takes the rest of the list",
       "Name,City\nAda,\"Spring\nBob,y\n",
       {"2: Ada||||Spring\nBob,y\n|||| ! the quote opened on line 2 is never closed"}},
  };
  for (const Case& c : cases) ExpectRecords(c);
}

TEST(CsvReader, KeepsNoMoreOfAFieldThanAnyFieldTakes) {
  const Read read = ReadAll("Name\n" + std::string(100000, 'x') + "\nBob\n");
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[0], "2: " + std::string(kKeptFieldBytes, 'x') + "||||||||");
  EXPECT_EQ(read.records[1], "3: Bob||||||||");
  TextListSource source("Name,City\n" + std::string(200, 'y') + ",z\n");
  AddressRecord record;
  ASSERT_TRUE(ReaderFor(source)->Next(record));
  EXPECT_TRUE(record.cut.test(kNameField));
  EXPECT_FALSE(record.cut.test(kCityField));
}

TEST(CsvReader, WarnsOnceOfColumnsPassedOver) {
  EXPECT_EQ(ReadAll("Name,Phone,Zip,E-mail\nA,1,2,3\nB,4,5,6\n").warning,
            "1: the columns \"Phone\" and \"E-mail\" are not address fields and are passed over");
  EXPECT_EQ(ReadAll("Phone,Name\n1,A\n").warning,
            "1: the column \"Phone\" is not an address field and is passed over");
  EXPECT_EQ(ReadAll("Name\nA\n").warning, "");
  // A column's name never reaches the terminal as a control sequence.
  EXPECT_EQ(ReadAll("Name,\x1B[2Jx\nA,1\n").warning,
            "1: the column \"\\x1B[2Jx\" is not an address field and is passed over");
}

TEST(CsvReader, RefusesAHeaderThatNamesNoField) {
  const std::pair<std::string, std::string> cases[] = {
      {"Ada Lovelace,Springfield\nBob,Town\n",
       "1: the first line must name the columns: Name, Company, Dept, Street, City, State, Zip, "
       "Ext, Notation (it names none of them)"},
      {"\n\nName,Zip,name\n", "3: the header names the column Name twice"},
      {"\xFF\xFEN\0a\0", "1: the list is in UTF-16: save it as UTF-8"},
  };
  for (const auto& [text, error] : cases) EXPECT_EQ(ReadAll(text).error, error) << text;
}

TEST(VcardReader, ReadsNameOrganisationAndAddress) {
  const Case cases[] = {
      {"a 3.0 card",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ada Lovelace\r\nORG:Analytical Engines;Research\r\n"
       "ADR;TYPE=work:;;12 Main Street;Springfield;IL;62701-1234;USA\r\nEND:VCARD\r\n",
       {"1: Ada Lovelace|Analytical Engines|Research|12 Main Street|Springfield|IL|62701-1234||"}},
      {"a 4.0 card whose name is N alone, in lower case",
       "begin:vcard\nversion:4.0\nn:Lovelace;Ada;King;Lady;\nadr:;;1 Dorset "
       "St;London;;;\nend:vcard\n",
       {"1: Lady Ada King Lovelace|||1 Dorset St|London||||"}},
      {"folded lines, escapes and groups",
       "BEGIN:VCARD\nVERSION:3.0\nitem1.FN:Charles\n  Babbage\nORG:Babbage\\, Sons \\; Co\n"
       "ADR:;;1 Dorset St\\nFlat 2;Lon\n\tdon;;;\nEND:VCARD\n",
       {"1: Charles Babbage|Babbage, Sons ; Co||1 Dorset St, Flat 2|London||||"}},
      {"the preferred address of several",
       "BEGIN:VCARD\nVERSION:4.0\nFN:A\nADR;TYPE=home:;;Home St;H;;;\n"
       "ADR;PREF=1;TYPE=work:;;Work St;W;;;\nADR;PREF=2:;;Other St;O;;;\nEND:VCARD\n",
       {"1: A|||Work St|W||||"}},
      {"cards one after another, blank lines between, a byte-order mark first",
       "\xEF\xBB\xBF\nBEGIN:VCARD\nVERSION:3.0\nFN:A\nEND:VCARD\n\nBEGIN:VCARD\nVERSION:3.0\n"
       "FN:B\nPHOTO;ENCODING=b:" +
           std::string(10000, 'Q') + "\nEND:VCARD\n",
       {"2: A||||||||", "7: B||||||||"}},
      {"a name with commas and semicolons as they are, a street listing two values",
       "BEGIN:VCARD\nVERSION:3.0\nFN:Lovelace, Ada; Countess\nADR:;;Flat 2,1 Dorset St;L;;;\n"
       "END:VCARD\n",
       {"1: Lovelace, Ada; Countess|||Flat 2,1 Dorset St|L||||"}},
      {"a parameter value in quotes holding a colon",
       "BEGIN:VCARD\nVERSION:4.0\nFN;ALTID=\"a:b\":Ada\nEND:VCARD\n",
       {"1: Ada||||||||"}},
  };
  for (const Case& c : cases) ExpectRecords(c);
}

TEST(VcardReader, TellsWhatIsWrongWithACard) {
  const Case cases[] = {
      {"a version it does not read",
       "BEGIN:VCARD\nVERSION:2.1\nFN:A\nEND:VCARD\n",
       {"1: A|||||||| ! vCard version 2.1 is not read (3.0 and 4.0 are)"}},
      {"a version it does not read, shown as the terminal can show it",
       "BEGIN:VCARD\nVERSION:\x1B[2J\nEND:VCARD\n",
       {"1: |||||||| ! vCard version \\x1B[2J is not read (3.0 and 4.0 are)"}},
      {"a card without its end",
       "BEGIN:VCARD\nVERSION:3.0\nFN:A\n",
       {"1: A|||||||| ! the card has no END:VCARD"}},
      {"a card inside a card",
       "BEGIN:VCARD\nVERSION:3.0\nBEGIN:VCARD\nFN:A\nEND:VCARD\n",
       {"1: A|||||||| ! a card inside a card"}},
  };
  for (const Case& c : cases) ExpectRecords(c);
  EXPECT_EQ(ReadAll("BEGIN:VCARD\nFN:A\nEND:VCARD\nFN:stray\n").error,
            "4: a line outside BEGIN:VCARD and END:VCARD: every card begins with BEGIN:VCARD");
}

TEST(ListFormat, IsChosenByTheListsContent) {
  // A CSV whose first column is named BEGIN is still CSV; a card after blank lines is a card.
  EXPECT_EQ(ReadAll("Name,BEGIN\nA,x\n").records, std::vector<std::string>{"2: A||||||||"});
  EXPECT_EQ(ReadAll("\r\n  \r\nBEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\n").records,
            std::vector<std::string>{"3: A||||||||"});
}

}  // namespace
}  // namespace lablox::test
