#include "addresses/list_format.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "addresses/csv_reader.h"
#include "addresses/vcard_reader.h"

namespace lablox {

namespace {

// The source with its first bytes, read to look at them, given back first.
class LookedAtSource : public ListSource {
 public:
  LookedAtSource(ListSource& source, std::string start)
      : source_(source), start_(std::move(start)) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    if (at_ < start_.size()) {
      const std::size_t n = std::min(size, start_.size() - at_);
      start_.copy(buffer, n, at_);
      at_ += n;
      return n;
    }
    return source_.Read(buffer, size);
  }

 private:
  ListSource& source_;
  std::string start_;
  std::size_t at_ = 0;
};

template <class Reader>
class Owning : public AddressReader {
 public:
  Owning(ListSource& source, std::string start)
      : source_(source, std::move(start)), reader_(source_) {}
  bool Next(AddressRecord& record) override { return reader_.Next(record); }
  std::string Warning() const override { return reader_.Warning(); }
  long Line() const override { return reader_.Line(); }

 private:
  LookedAtSource source_;
  Reader reader_;
};

bool LooksLikeVcard(const std::string& start) {
  std::size_t at = start.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  while (at < start.size() && std::isspace(static_cast<unsigned char>(start[at]))) ++at;
  constexpr std::string_view kBegin = "BEGIN:VCARD";
  if (start.size() - at < kBegin.size()) return false;
  for (std::size_t i = 0; i < kBegin.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(start[at + i])) != kBegin[i]) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<AddressReader> ReaderFor(ListSource& source) {
  // Enough to see past a byte-order mark and a few blank lines.
  constexpr std::size_t kLook = 4096;
  std::string start(kLook, '\0');
  std::size_t have = 0;
  while (have < kLook) {
    const std::size_t n = source.Read(start.data() + have, kLook - have);
    if (n == 0) break;
    have += n;
  }
  start.resize(have);
  if (start.rfind("\xFF\xFE", 0) == 0 || start.rfind("\xFE\xFF", 0) == 0) {
    throw ListError(1, "the list is in UTF-16: save it as UTF-8");
  }
  if (LooksLikeVcard(start)) return std::make_unique<Owning<VcardReader>>(source, std::move(start));
  return std::make_unique<Owning<CsvReader>>(source, std::move(start));
}

}  // namespace lablox
