#pragma once

#include <vector>

#include "merge/address_record.h"
#include "platform/address_book.h"

namespace lablox {

// Entries of the address book read as a list: one record an entry, in the order given,
// its fields in UTF-8 as a list file has them. An entry's line is its place in the order,
// from 1. The entries must outlive the reader.
class BookReader : public AddressReader {
 public:
  explicit BookReader(const std::vector<BookEntry>& entries) : entries_(entries) {}
  bool Next(AddressRecord& record) override;
  long Line() const override { return static_cast<long>(at_); }

 private:
  const std::vector<BookEntry>& entries_;
  std::size_t at_ = 0;
};

// The entries of the store that match the text (UTF-8, as a command line gives it) as the
// pick list matches, in the order they came into the book, so that an imported list prints
// in the order of its file. A text with a character no address can hold matches none.
std::vector<BookEntry> BookEntriesToPrint(AddressStore& store, const std::string& text);

}  // namespace lablox
