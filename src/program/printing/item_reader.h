#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lablox {

// Reads the items of a text file as the return-address file is read: lines, or items
// separated by commas, quoted items taking commas and line ends, 255 characters at most.
// The file's bytes come in pieces from fetch, only as far as the items need them; a piece
// that is empty or missing is the end of the file, and so is a Ctrl-Z.
class ItemReader {
 public:
  using Fetch = std::function<std::optional<std::string>(std::uint64_t offset)>;

  explicit ItemReader(Fetch fetch) : fetch_(std::move(fetch)) {}

  // The next item, or nothing when the file has none left (a read past its end).
  std::optional<std::string> Next();

  static constexpr std::size_t kMaxItem = 255;

 private:
  static constexpr int kEnd = -1;
  int Peek();
  void Advance() { ++pos_; }
  void SkipWhile(bool (*skip)(int));
  void EndItem();

  Fetch fetch_;
  std::string piece_;
  std::uint64_t piece_start_ = 0;
  std::uint64_t pos_ = 0;
  bool at_end_ = false;
};

}  // namespace lablox
