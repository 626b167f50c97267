#include "printout/label_sheet.h"

#include "platform/label_size.h"

namespace lablox {

LabelSheet SheetOf(const PrintedPage& page) {
  LabelSheet sheet;
  sheet.height = static_cast<double>(page.length) / kDotsPerInchY;
  if (page.label_size != 0) {
    sheet.label_size = page.label_size;
    sheet.width = LabelSizeOf(page.label_size).width;
    return sheet;
  }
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
    if (sheet.label_size != 0 ? row.number != sheet.label_size : row.width != sheet.width) continue;
    if (row.labels_a_form < 2) continue;
    const double label = row.form_length / 8.0 / row.labels_a_form;
    for (double y = label; y < sheet.height - 1e-9; y += label) splits.push_back(y);
    break;
  }
  return splits;
}

}  // namespace lablox
