// The address book read as a list: which entries, in what order, and the records they give.
#include "addresses/book_reader.h"

#include <gtest/gtest.h>

#include "platform/headless/memory_address_store.h"

namespace lablox {
namespace {

BookAddress Address(std::string name, std::string city) {
  BookAddress a;
  a.fields = {std::move(name), "", "", "1 Main St", std::move(city), "IL", "62704", "", "Note"};
  return a;
}

TEST(BookReader, TheMatchingEntriesInTheOrderTheyCameIn) {
  MemoryAddressStore store;
  ASSERT_TRUE(store.Put(Address("Ada", "Springfield"), false));
  ASSERT_TRUE(store.Put(Address("J\x9A"
                                "rgen M\x81ller",
                                "K\x94ln"),
                        false));  // "Jürgen Müller", "Köln" in code page 437
  ASSERT_TRUE(store.Put(Address("Bob", "Springfield"), true));  // printed: first in the pick list
  const struct {
    std::string text;
    std::vector<std::string> names;
  } cases[] = {
      {"", {"Ada", "J\xC3\x9Crgen M\xC3\xBCller", "Bob"}},
      {"spring", {"Ada", "Bob"}},
      {"m\xC3\xBC"
       "ller",
       {"J\xC3\x9Crgen M\xC3\xBCller"}},                 // the text in UTF-8, either case
      {"K\xC3\x96LN", {"J\xC3\x9Crgen M\xC3\xBCller"}},  // the City
      {"\xE2\x82\xAC", {}},                              // "€": no address can hold it
      {"\xFF", {}},                                      // not UTF-8
  };
  const std::unique_ptr<BookSnapshot> snapshot = store.Snapshot();
  for (const auto& c : cases) {
    std::vector<std::string> names;
    BookReader reader(*snapshot, c.text);
    AddressRecord record;
    while (reader.Next(record)) names.push_back(record.fields[kNameField]);
    EXPECT_EQ(names, c.names) << c.text;
  }
}

TEST(BookReader, GivesEachEntryAsARecordInUtf8) {
  MemoryAddressStore store;
  ASSERT_TRUE(store.Put(Address("M\x81ller", "Springfield"), false));
  ASSERT_TRUE(store.Put(Address("Ada", "London"), false));
  const std::unique_ptr<BookSnapshot> snapshot = store.Snapshot();
  BookReader reader(*snapshot, "");
  AddressRecord record;
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.fields[kNameField], "M\xC3\xBCller");
  EXPECT_EQ(record.fields[kCityField], "Springfield");
  EXPECT_EQ(record.fields[kNotationField], "Note");
  EXPECT_EQ(record.line, 1);
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.fields[kNameField], "Ada");
  EXPECT_EQ(record.line, 2);
  EXPECT_EQ(record.lines[kZipField], 2);
  EXPECT_FALSE(reader.Next(record));
  EXPECT_EQ(reader.Line(), 2);
}

TEST(BookReader, AnEntryTheFormCannotHoldGivesItsFieldsAsTheBookHoldsThem) {
  MemoryAddressStore store;
  store.PutBeyondForm(Address("?ukasz", "Krak\xA2w"),
                      {"Łukasz", "", "", "1 Main St", "Kraków", "IL", "62704", "", "Note"});
  const std::unique_ptr<BookSnapshot> snapshot = store.Snapshot();
  // Found by its stand-ins, as the pick list finds it.
  BookReader reader(*snapshot, "krak");
  AddressRecord record;
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.fields[kNameField], "Łukasz");
  EXPECT_EQ(record.fields[kCityField], "Kraków");
  EXPECT_EQ(record.lines[kNameField], 1);
  EXPECT_FALSE(reader.Next(record));
}

TEST(BookReader, ATextTheCodePageLacksLettersOfFindsTheEntriesByTheirStandIns) {
  MemoryAddressStore store;
  store.PutBeyondForm(
      Address("Lukasz ?", "Krak\xA2w"),
      {"Łukasz \xF0\x9F\x98\x80", "", "", "1 Main St", "Kraków", "IL", "62704", "", "Note"});
  ASSERT_TRUE(store.Put(Address("Ada", "London"), false));
  const std::unique_ptr<BookSnapshot> snapshot = store.Snapshot();
  const struct {
    std::string text;
    long found;
  } cases[] = {{"Łukasz", 1}, {"ŁUKASZ", 1}, {"Lukasz", 1}, {"\xF0\x9F\x98\x80", 0}, {"\xFF", 0}};
  for (const auto& c : cases) {
    BookReader reader(*snapshot, c.text);
    AddressRecord record;
    long found = 0;
    while (reader.Next(record)) ++found;
    EXPECT_EQ(found, c.found) << c.text;
  }
}

}  // namespace
}  // namespace lablox
