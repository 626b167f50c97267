#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "addresses/address_record.h"
#include "platform/address_book.h"

namespace lablox {

// The entries of a snapshot of the address book that match a text (UTF-8, as a command
// line gives it) as the pick list matches, read as a list: one record an entry, in the
// order they came into the book, so that an imported list prints in the order of its
// file; its fields in UTF-8 as a list file has them. An entry's line is its place among
// the matching ones, from 1. A text with a character code page 437 lacks matches by its
// nearest letters, as the pick list shows such an entry; one with a character that cannot
// be mapped matches none.
// Each reader reads the snapshot from its start; the snapshot must outlive it.
class BookReader : public AddressReader {
 public:
  BookReader(BookSnapshot& snapshot, const std::string& text);
  // Throws ListError when the book cannot be read.
  bool Next(AddressRecord& record) override;
  long Line() const override { return at_; }
  // The id of the entry of the last record given.
  std::int64_t LastId() const { return last_id_; }

 private:
  BookSnapshot& snapshot_;
  std::optional<std::string> wanted_;  // in code page 437
  BookEntry entry_;
  long at_ = 0;
  std::int64_t last_id_ = 0;
};

}  // namespace lablox
