#include "program/printing/item_reader.h"

namespace lablox {

namespace {

constexpr char kCtrlZ = '\x1A';

bool IsBlank(int c) {
  return c == ' ';
}
bool IsBlankOrTab(int c) {
  return c == ' ' || c == '\t';
}
bool IsLf(int c) {
  return c == '\n';
}
bool EndsUnquotedItem(int c) {
  return c == ',' || c == '\r' || c == '\n';
}

}  // namespace

int ItemReader::Peek() {
  if (at_end_) return kEnd;
  if (pos_ - piece_start_ >= piece_.size()) {
    piece_start_ += piece_.size();
    std::optional<std::string> next = fetch_(piece_start_);
    if (!next || next->empty()) {
      at_end_ = true;
      piece_.clear();
      return kEnd;
    }
    piece_ = std::move(*next);
  }
  const char c = piece_[pos_ - piece_start_];
  if (c == kCtrlZ) {
    at_end_ = true;
    return kEnd;
  }
  return static_cast<unsigned char>(c);
}

void ItemReader::SkipWhile(bool (*skip)(int)) {
  while (skip(Peek())) Advance();
}

// The comma or line end that ends an item, if one is there. After a CR every LF that
// follows goes with it; after an LF one more CR or LF, and any LFs after that.
void ItemReader::EndItem() {
  const int c = Peek();
  if (c == ',') {
    Advance();
  } else if (c == '\r') {
    Advance();
    SkipWhile(IsLf);
  } else if (c == '\n') {
    Advance();
    if (const int after = Peek(); after == '\r' || after == '\n') Advance();
    SkipWhile(IsLf);
  }
}

std::optional<std::string> ItemReader::Next() {
  SkipWhile(IsBlank);
  if (Peek() == kEnd) return std::nullopt;
  std::string item;
  if (Peek() == '"') {
    Advance();
    // Up to the closing quote, commas and line ends included; the end of the file or the
    // item limit may come first.
    for (;;) {
      const int c = Peek();
      if (c == kEnd) return item;
      if (c == '"') break;
      if (item.size() == kMaxItem) return item;  // the rest starts the next item
      item += static_cast<char>(c);
      Advance();
    }
    Advance();
    SkipWhile(IsBlankOrTab);
    EndItem();  // any other character starts the next item
    return item;
  }
  for (;;) {
    const int c = Peek();
    if (c == kEnd) return item;
    if (EndsUnquotedItem(c)) break;
    if (item.size() == kMaxItem) return item;  // the rest of the line starts the next item
    item += static_cast<char>(c);
    Advance();
  }
  EndItem();
  return item;
}

}  // namespace lablox
