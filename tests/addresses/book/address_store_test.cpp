// What both address stores do alike, the file's and the headless machine's: entries in and
// out, updates of the same address, the order, the search, removal and refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addresses/book/sqlite_address_store.h"
#include "platform/headless/memory_address_store.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

BookAddress Address(std::string name, std::string company = "", std::string city = "") {
  BookAddress a;
  a.fields = {std::move(name),
              std::move(company),
              "Sales",
              "1 Main St",
              std::move(city),
              "IL",
              "62704",
              "",
              ""};
  return a;
}

std::vector<std::string> Names(const std::vector<BookEntry>& entries) {
  std::vector<std::string> names;
  for (const BookEntry& e : entries) names.push_back(e.address.fields[0]);
  return names;
}

struct MemoryStore {
  std::unique_ptr<AddressStore> Make() { return std::make_unique<MemoryAddressStore>(); }
};

struct FileStore {
  TempFolder folder{"store"};
  std::unique_ptr<AddressStore> Make() {
    std::string why;
    auto store = SqliteAddressStore::Open(folder / "addresses.db", why);
    EXPECT_TRUE(store) << why;
    return store;
  }
};

template <class Kind>
class AddressStoreTest : public ::testing::Test {
 protected:
  Kind kind;
  std::unique_ptr<AddressStore> store = kind.Make();
};

using Kinds = ::testing::Types<MemoryStore, FileStore>;
TYPED_TEST_SUITE(AddressStoreTest, Kinds);

TYPED_TEST(AddressStoreTest, KeepsTheNineFieldsAndCountsThePrints) {
  BookAddress a = Address("Ann Lee", "Acme", "Springfield");
  a.fields[7] = "1234";
  a.fields[8] = "Fragile";
  ASSERT_TRUE(this->store->Put(a, true));
  const std::vector<BookEntry> found = this->store->Find("");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].address, a);
  EXPECT_EQ(found[0].times_printed, 1);
  EXPECT_FALSE(found[0].last_printed.empty());
  EXPECT_FALSE(found[0].added.empty());
}

TYPED_TEST(AddressStoreTest, TheSameAddressUpdatesItsEntry) {
  // Trailing blanks aside the address is the same; leading blanks and case make another.
  ASSERT_TRUE(this->store->Put(Address("Ann Lee  ", "Acme "), true));
  ASSERT_TRUE(this->store->Put(Address("Ann Lee", "Acme"), true));
  ASSERT_TRUE(this->store->Put(Address("Ann Lee", "Acme"), false));
  ASSERT_TRUE(this->store->Put(Address(" Ann Lee", "Acme"), true));
  ASSERT_TRUE(this->store->Put(Address("ann lee", "Acme"), true));
  const std::vector<BookEntry> found = this->store->Find("");
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].address, Address("Ann Lee", "Acme"));  // kept without the blanks
  EXPECT_EQ(found[0].times_printed, 2);
}

TYPED_TEST(AddressStoreTest, MostPrintedFirstThenMostRecent) {
  AddressStore& s = *this->store;
  ASSERT_TRUE(s.Put(Address("Once early"), true));
  ASSERT_TRUE(s.Put(Address("Twice"), true));
  ASSERT_TRUE(s.Put(Address("Twice"), true));
  ASSERT_TRUE(s.Put(Address("Never"), false));
  if constexpr (std::is_same_v<TypeParam, FileStore>) {
    // The file's clock counts milliseconds: the next print is a later one.
    ::usleep(5000);
  }
  ASSERT_TRUE(s.Put(Address("Once late"), true));
  EXPECT_EQ(Names(s.Find("")),
            (std::vector<std::string>{"Twice", "Once late", "Once early", "Never"}));
}

TYPED_TEST(AddressStoreTest, TheSearchLooksAtNameCompanyAndCityInEitherCase) {
  AddressStore& s = *this->store;
  ASSERT_TRUE(s.Put(Address("Ann Lee", "Acme", "Springfield"), true));
  ASSERT_TRUE(s.Put(Address("Bob Roe", "Roe & Sons", "Shelbyville"), true));
  ASSERT_TRUE(s.Put(Address("Ren\x82 Caf\x82", "",
                            "Montr\x82"
                            "al"),
                    true));                           // é in code page 437
  ASSERT_TRUE(s.Put(Address("\xE4igma Ltd"), true));  // Σ
  struct Case {
    std::string text;
    std::vector<std::string> names;
  } cases[] = {
      {"ann", {"Ann Lee"}},
      {"ACME", {"Ann Lee"}},
      {"shelby", {"Bob Roe"}},
      {"e", {"Ann Lee", "Bob Roe", "Ren\x82 Caf\x82"}},
      {"CAF\x90", {"Ren\x82 Caf\x82"}},  // É finds é
      {"\xE5igma", {"\xE4igma Ltd"}},    // σ finds Σ
      {"Main St", {}},                   // the street is not looked at
      {"62704", {}},                     // nor the Zip
      {"nobody", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names = Names(s.Find(c.text));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.names) << c.text;
  }
  EXPECT_EQ(s.Find("").size(), 4u);
}

TYPED_TEST(AddressStoreTest, ForEachStopsWhenAsked) {
  for (const char* name : {"A", "B", "C"}) ASSERT_TRUE(this->store->Put(Address(name), true));
  int visited = 0;
  this->store->ForEach("", [&](const BookEntry&) { return ++visited < 2; });
  EXPECT_EQ(visited, 2);
}

TYPED_TEST(AddressStoreTest, RemoveTakesOneEntry) {
  AddressStore& s = *this->store;
  ASSERT_TRUE(s.Put(Address("Ann"), true));
  ASSERT_TRUE(s.Put(Address("Bob"), true));
  const std::vector<BookEntry> before = s.Find("Ann");
  ASSERT_EQ(before.size(), 1u);
  EXPECT_TRUE(s.Remove(before[0].id));
  EXPECT_EQ(Names(s.Find("")), std::vector<std::string>{"Bob"});
  EXPECT_TRUE(s.Remove(before[0].id));  // already gone: nothing lost
  // Put back, it starts counting afresh.
  ASSERT_TRUE(s.Put(Address("Ann"), true));
  EXPECT_EQ(s.Find("Ann").at(0).times_printed, 1);
}

TYPED_TEST(AddressStoreTest, WhatIsNoAddressIsNotKept) {
  AddressStore& s = *this->store;
  BookAddress too_wide = Address(std::string(27, 'x'));
  BookAddress control = Address("Ann\nLee");
  BookAddress wide_state = Address("Ann");
  wide_state.fields[5] = "ILL";
  EXPECT_FALSE(s.Put(too_wide, true));
  EXPECT_FALSE(s.Put(control, true));
  EXPECT_FALSE(s.Put(wide_state, true));
  const BookAddress empty;
  EXPECT_TRUE(s.Put(empty, true));  // nine empty fields: nothing to keep
  BookAddress blanks;
  blanks.fields.fill("  ");
  EXPECT_TRUE(s.Put(blanks, true));
  EXPECT_TRUE(s.Find("").empty());
  // Blanks after 26 characters are no part of the address.
  EXPECT_TRUE(s.Put(Address(std::string(26, 'x') + "   "), true));
  EXPECT_EQ(s.Find("").size(), 1u);
}

}  // namespace
}  // namespace lablox::test

namespace lablox::test {
namespace {

TYPED_TEST(AddressStoreTest, PutAllTakesTheLotOrNothing) {
  AddressStore& s = *this->store;
  ASSERT_TRUE(s.Put(Address("Ann", "Acme"), true));
  BookAddress empty;
  const std::vector<BookAddress> list = {Address("Ann  ", "Acme"), Address("Bob"), empty,
                                         Address("Cy", "", "Springfield")};
  ASSERT_TRUE(s.PutAll(list, false));
  std::vector<BookEntry> found = s.Find("");
  // Ann was there: her entry is the same, not counted again; the empty address is not kept.
  EXPECT_EQ(Names(found), (std::vector<std::string>{"Ann", "Cy", "Bob"}));
  EXPECT_EQ(found[0].times_printed, 1);
  EXPECT_EQ(found[1].times_printed, 0);
  EXPECT_TRUE(found[1].last_printed.empty());
  // Printed: each one counts one more print.
  ASSERT_TRUE(s.PutAll({Address("Bob"), Address("Cy", "", "Springfield")}, true));
  found = s.Find("");
  ASSERT_EQ(found.size(), 3u);
  for (const BookEntry& e : found) EXPECT_EQ(e.times_printed, 1) << e.address.fields[0];
  // One address refused (a field too wide) and none of the lot is kept.
  BookAddress wide = Address("Dee");
  wide.fields[5] = "ILL";
  EXPECT_FALSE(s.PutAll({Address("Eve"), wide}, false));
  EXPECT_EQ(s.Find("").size(), 3u);
  EXPECT_TRUE(s.PutAll({}, false));
}

}  // namespace
}  // namespace lablox::test
