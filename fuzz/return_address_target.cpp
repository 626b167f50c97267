#include <optional>
#include <string>
#include <vector>

#include "fuzz_targets.h"
#include "program/printing/item_reader.h"

namespace lablox::fuzz {

namespace {

// Every item of the file, its bytes fetched in pieces of the given size.
std::vector<std::string> Items(std::string_view file, std::size_t piece, std::string& error) {
  ItemReader reader([&](std::uint64_t offset) -> std::optional<std::string> {
    if (offset > file.size()) {
      error = "a fetch past the end of the file";
      return std::nullopt;
    }
    return std::string(file.substr(offset, piece));
  });
  std::vector<std::string> items;
  // Every item takes at least one byte, and the end one read more.
  while (auto item = reader.Next()) {
    items.push_back(std::move(*item));
    if (items.size() > file.size() + 1) {
      error = "more items than bytes";
      break;
    }
  }
  return items;
}

}  // namespace

std::string ReturnAddressTarget(std::string_view input) {
  if (input.empty()) return {};
  const std::size_t piece = 1 + static_cast<unsigned char>(input[0]) % 64;
  std::string_view file = input.substr(1);
  std::string error;
  std::vector<std::string> items = Items(file, piece, error);
  if (!error.empty()) return error;
  for (const std::string& item : items) {
    if (item.size() > ItemReader::kMaxItem) return "an item longer than 255 characters";
  }
  // The pieces the bytes come in must not change the items.
  std::vector<std::string> whole = Items(file, 4096, error);
  if (!error.empty()) return error;
  if (whole != items) {
    return "pieces of " + std::to_string(piece) + " give " + std::to_string(items.size()) +
           " items, the whole file " + std::to_string(whole.size());
  }
  return {};
}

}  // namespace lablox::fuzz
