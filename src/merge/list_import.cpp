#include "merge/list_import.h"

#include <vector>

#include "merge/address_check.h"

namespace lablox {

namespace {

// The label size whose form has all nine fields.
constexpr int kEveryField = 1;

BookAddress BookAddressOf(const CheckedAddress& checked) {
  BookAddress address;
  for (std::size_t i = 0; i < kBookFields; ++i) address.fields[i] = checked.lines[i + 1];
  return address;
}

}  // namespace

ListImport ImportList(AddressStore& store, const OpenList& open, const ListCheck& check,
                      ListRunReport& report) {
  ListImport result;
  std::vector<BookAddress> batch;
  batch.reserve(kImportBatch);
  const auto put = [&] {
    if (batch.empty()) return true;
    if (!store.PutAll(batch, false)) {
      result.lost = true;
      return false;
    }
    result.addresses += static_cast<long>(batch.size());
    batch.clear();
    return true;
  };
  long good = 0;
  long bad = 0;
  try {
    const std::unique_ptr<AddressReader> reader = open();
    AddressRecord record;
    CheckedAddress checked;
    while (reader->Next(record)) {
      CheckAddress(record, kEveryField, checked);
      if (!checked.problem.empty()) {
        if (++bad > check.bad) {
          result.changed = true;
          report.Problem(checked.problem_line,
                         checked.problem + " (the list changed while it was read)");
          break;
        }
        continue;
      }
      if (++good > check.good) {
        result.changed = true;
        report.Problem(record.line, "the list has more addresses than when it was checked");
        break;
      }
      batch.push_back(BookAddressOf(checked));
      if (batch.size() == kImportBatch && !put()) return result;
      report.Imported(good, check.good);
    }
    if (!result.changed && good < check.good) {
      result.changed = true;
      report.Problem(reader->Line(), "the list has fewer addresses than when it was checked");
    }
  } catch (const ListError& e) {
    result.changed = true;
    report.Problem(e.line, std::string(e.what()) + " (the list changed while it was read)");
  }
  // What was checked good is kept even when the rest of the list changed.
  put();
  return result;
}

}  // namespace lablox
