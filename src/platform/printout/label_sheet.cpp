#include "platform/printout/label_sheet.h"

namespace lablox {

LabelSheet SheetOf(const PrintedPage& page) {
  LabelSheet sheet;
  sheet.height = static_cast<double>(page.length) / kDotsPerInchY;
  const int edge = page.RightEdge();
  if (edge <= 35 * kDotsPerInchX / 10) {
    sheet.width = 3.5;
  } else if (edge <= 4 * kDotsPerInchX) {
    sheet.width = 4;
  } else {
    sheet.width = static_cast<double>(kPrintableWidth) / kDotsPerInchX;
  }
  return sheet;
}

std::vector<double> LabelSplits(const LabelSheet& sheet) {
  std::vector<double> splits;
  if (sheet.width != 3.5) return splits;
  for (double y = 1; y < sheet.height - 1e-9; y += 1) splits.push_back(y);
  return splits;
}

}  // namespace lablox
