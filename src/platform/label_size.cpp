#include "platform/label_size.h"

namespace lablox {

const LabelSizeRow& LabelSizeOf(int number) {
  for (const LabelSizeRow& row : kLabelSizes) {
    if (row.number == number) return row;
  }
  return kLabelSizes.back();
}

std::optional<int> LabelSizeNamed(std::string_view token) {
  for (const LabelSizeRow& row : kLabelSizes) {
    if (row.token == token) return row.number;
  }
  return std::nullopt;
}

std::string LabelSizeTokens() {
  std::string list;
  for (std::size_t i = 0; i < kLabelSizes.size(); ++i) {
    if (i > 0) list += i + 1 == kLabelSizes.size() ? " or " : ", ";
    list += kLabelSizes[i].token;
  }
  return list;
}

}  // namespace lablox
