#include "merge/book_reader.h"

#include <algorithm>

#include "merge/address_check.h"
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

std::vector<BookEntry> BookEntriesToPrint(AddressStore& store, const std::string& text) {
  const std::optional<std::string> wanted = Cp437Text(text);
  if (!wanted) return {};
  std::vector<BookEntry> entries = store.Find(*wanted);
  std::sort(entries.begin(), entries.end(),
            [](const BookEntry& a, const BookEntry& b) { return a.id < b.id; });
  return entries;
}

}  // namespace lablox
