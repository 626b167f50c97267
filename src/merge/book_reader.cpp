#include "merge/book_reader.h"

#include <algorithm>

#include "platform/cp437.h"

namespace lablox {

bool BookReader::Next(AddressRecord& record) {
  if (at_ >= entries_.size()) return false;
  const BookEntry& entry = entries_[at_++];
  record.Clear();
  record.line = static_cast<long>(at_);
  for (int field = 1; field <= kAddressFields; ++field) {
    const auto i = static_cast<std::size_t>(field);
    for (char c : entry.address.fields[i - 1]) {
      AppendUtf8(record.fields[i], Cp437ToUnicode(static_cast<std::uint8_t>(c)));
    }
    record.lines[i] = record.line;
  }
  return true;
}

std::vector<BookEntry> BookEntriesToPrint(AddressStore& store, std::string_view text) {
  std::vector<BookEntry> entries = store.Find(text);
  std::sort(entries.begin(), entries.end(),
            [](const BookEntry& a, const BookEntry& b) { return a.id < b.id; });
  return entries;
}

}  // namespace lablox
