#include "printout/tab_stops.h"

namespace lablox {

namespace {

constexpr int kDefaultTabColumns = 8;

// The stops of an ascending list: it ends at the first value that is not larger than the
// one before (NUL among them), and after `most` stops.
std::vector<int> Ascending(std::span<const std::uint8_t> values, int unit, std::size_t most) {
  std::vector<int> stops;
  int last = 0;
  for (std::uint8_t v : values) {
    if (v <= last || stops.size() >= most) break;
    last = v;
    stops.push_back(v * unit);
  }
  return stops;
}

}  // namespace

void TabStops::SetHorizontal(std::span<const std::uint8_t> columns, int pitch) {
  horizontal_default_ = false;
  horizontal_ = Ascending(columns, pitch, kHorizontalStops);
}

void TabStops::SetHorizontalEvery(int n, int pitch, int limit) {
  horizontal_default_ = false;
  horizontal_.clear();
  if (n <= 0) return;
  for (int stop = n * pitch; stop < limit && horizontal_.size() < kHorizontalStops;
       stop += n * pitch) {
    horizontal_.push_back(stop);
  }
}

std::optional<int> TabStops::NextHorizontal(int x, int pitch, int limit) const {
  if (horizontal_default_) {
    const int every = kDefaultTabColumns * pitch;
    if (every <= 0) return std::nullopt;
    const int next = (x / every + 1) * every;
    if (next < limit) return next;
    return std::nullopt;
  }
  for (int stop : horizontal_) {
    if (stop > x) {
      if (stop < limit) return stop;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

void TabStops::SetVertical(int channel, std::span<const std::uint8_t> lines, int spacing) {
  if (channel < 0 || channel >= kChannels) return;
  vertical_set_[channel] = true;
  vertical_[channel] = Ascending(lines, spacing, kVerticalStops);
}

void TabStops::SetVerticalEvery(int n, int spacing, int limit) {
  vertical_set_[0] = true;
  vertical_[0].clear();
  if (n <= 0 || spacing <= 0) return;
  for (int stop = n * spacing; stop < limit && vertical_[0].size() < kVerticalStops;
       stop += n * spacing) {
    vertical_[0].push_back(stop);
  }
}

void TabStops::SelectChannel(int channel) {
  if (channel >= 0 && channel < kChannels) channel_ = channel;
}

TabStops::VerticalMove TabStops::NextVertical(int y, int page_length, int* stop) const {
  if (!vertical_set_[channel_]) return VerticalMove::kLineFeed;
  const std::vector<int>& stops = vertical_[channel_];
  if (stops.empty()) return VerticalMove::kCarriageReturn;
  for (int s : stops) {
    if (s > y) {
      if (s >= page_length) break;  // past the foot of the form: on to the next
      *stop = s;
      return VerticalMove::kStop;
    }
  }
  return VerticalMove::kNextPage;
}

}  // namespace lablox
