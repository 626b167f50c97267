#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <string>

#include "addresses/record_digests.h"

namespace lablox {

// The digests of a list's records in a file no folder holds, a piece at a time, so that
// the memory a run needs stays the same however long the list is (eight bytes a record go
// to the disk). Throws ListUnreadable, naming the list, when the file fails.
class DigestFile : public RecordDigests {
 public:
  explicit DigestFile(std::string list_name);
  ~DigestFile() override;
  DigestFile(const DigestFile&) = delete;
  DigestFile& operator=(const DigestFile&) = delete;

  void Add(std::uint64_t digest) override;
  void Rewind() override;
  bool Next(std::uint64_t& digest) override;

 private:
  void Flush();
  std::string list_name_;
  int fd_ = -1;
  std::array<std::uint64_t, 4096> piece_{};
  std::size_t used_ = 0;  // digests in the piece
  std::size_t at_ = 0;    // the next one to give back from the piece
  off_t written_ = 0;     // bytes in the file
  off_t read_ = 0;        // bytes read back from it
  bool reading_ = false;
};

}  // namespace lablox
