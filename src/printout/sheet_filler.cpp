#include "printout/sheet_filler.h"

#include <algorithm>

#include "printout/dot_pattern.h"

namespace lablox {

InkReach InkOf(const PrintedPage& page) {
  InkReach reach;
  const double r = kDotDiameter / 2;
  for (const PrintedGlyph& g : page.glyphs) {
    const double left = static_cast<double>(g.x) / kDotsPerInchX;
    const double top = static_cast<double>(g.y) / kDotsPerInchY;
    ForEachDot(g, [&](double x, double y) {
      reach.right = std::max(reach.right, left + x + r);
      reach.bottom = std::max(reach.bottom, top + y + r);
    });
  }
  return reach;
}

LabelOnSheet SheetFiller::Place(const PrintedPage& page) {
  LabelOnSheet on;
  if (next_ >= sheet_.Places()) next_ = 0;
  on.new_sheet = next_ == 0 || sheets_ == 0;
  if (on.new_sheet) ++sheets_;
  const SheetPlace place = PlaceOnSheet(sheet_, next_++);
  on.x = place.x;
  on.y = place.y;
  const InkReach ink = InkOf(page);
  // A hair of slack, so that ink that fits exactly is not taken as too wide.
  constexpr double kSlack = 1e-6;
  if (ink.right > place.width + kSlack) on.scale = place.width / ink.right;
  if (ink.bottom > place.height + kSlack) on.scale = std::min(on.scale, place.height / ink.bottom);
  if (on.scale < 1) ++scaled_;
  return on;
}

}  // namespace lablox
