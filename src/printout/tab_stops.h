#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lablox {

// The horizontal and vertical tab stops of a 9-pin FX.
//
// Horizontal stops are kept in 1/240 inch from the left margin, so they move with it.
// Until ESC D sets them, they fall every 8 characters of the pitch of the moment.
//
// Vertical stops are kept in 1/216 inch from the top of form, in eight channels (ESC b c,
// ESC B for channel 0), one of which VT uses (ESC /). A channel never set makes VT a line
// feed; one cleared (ESC B NUL) makes it a carriage return only.
class TabStops {
 public:
  static constexpr int kHorizontalStops = 32;
  static constexpr int kVerticalStops = 16;
  static constexpr int kChannels = 8;

  // ESC D: columns in ascending order, each `pitch` wide; the list ends at the first that
  // does not ascend. An empty list clears every stop.
  void SetHorizontal(std::span<const std::uint8_t> columns, int pitch);
  // ESC e 0 n: a stop every n characters, as far as `limit` (from the left margin).
  void SetHorizontalEvery(int n, int pitch, int limit);
  // The first stop right of `x` (both from the left margin) and short of `limit`.
  std::optional<int> NextHorizontal(int x, int pitch, int limit) const;

  // ESC B / ESC b c: lines in ascending order, each `spacing` high.
  void SetVertical(int channel, std::span<const std::uint8_t> lines, int spacing);
  // ESC e 1 n: a stop every n lines, as far as `limit`.
  void SetVerticalEvery(int n, int spacing, int limit);
  void SelectChannel(int channel);

  enum class VerticalMove : std::uint8_t { kLineFeed, kCarriageReturn, kStop, kNextPage };
  // Where VT takes the paper from `y`: to a stop (given in `stop`), or as described.
  VerticalMove NextVertical(int y, int page_length, int* stop) const;

  const std::vector<int>& horizontal() const { return horizontal_; }
  bool horizontal_default() const { return horizontal_default_; }
  const std::vector<int>& vertical(int channel) const { return vertical_[channel]; }

 private:
  bool horizontal_default_ = true;
  std::vector<int> horizontal_;
  std::array<bool, kChannels> vertical_set_{};
  std::array<std::vector<int>, kChannels> vertical_;
  int channel_ = 0;
};

}  // namespace lablox
