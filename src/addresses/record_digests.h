#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lablox {

// One number for each record of a list's first reading, given back in order to the
// second, which so knows each record it reads to be the one that was checked without
// keeping the list itself.
class RecordDigests {
 public:
  virtual ~RecordDigests() = default;
  // After the last one added so far.
  virtual void Add(std::uint64_t digest) = 0;
  // The next reading of Next starts from the first.
  virtual void Rewind() = 0;
  // The next digest into digest; false after the last.
  virtual bool Next(std::uint64_t& digest) = 0;
};

// The digests in memory, for lists the program makes and for tests.
class DigestsInMemory : public RecordDigests {
 public:
  void Add(std::uint64_t digest) override { digests_.push_back(digest); }
  void Rewind() override { at_ = 0; }
  bool Next(std::uint64_t& digest) override {
    if (at_ >= digests_.size()) return false;
    digest = digests_[at_++];
    return true;
  }

 private:
  std::vector<std::uint64_t> digests_;
  std::size_t at_ = 0;
};

}  // namespace lablox
