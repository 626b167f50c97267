#include "printout/label_sheet.h"

#include "platform/label_size.h"

namespace lablox {

LabelSheet SheetOf(const PrintedPage& page) {
  LabelSheet sheet;
  sheet.height = static_cast<double>(page.length) / kDotsPerInchY;
  const int edge = page.RightEdge();
  sheet.width = static_cast<double>(kPrintableWidth) / kDotsPerInchX;
  for (const LabelSizeRow& row : kLabelSizes) {
    if (edge <= row.width * kDotsPerInchX && row.width < sheet.width) sheet.width = row.width;
  }
  return sheet;
}

std::vector<double> LabelSplits(const LabelSheet& sheet) {
  std::vector<double> splits;
  for (const LabelSizeRow& row : kLabelSizes) {
    if (row.width != sheet.width || row.labels_a_form < 2) continue;
    const double label = row.form_length / 8.0 / row.labels_a_form;
    for (double y = label; y < sheet.height - 1e-9; y += label) splits.push_back(y);
    break;
  }
  return splits;
}

}  // namespace lablox
