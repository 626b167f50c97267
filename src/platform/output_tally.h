#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lablox {

// What became of the printer's output in one session: every output step offered, the
// ones the printer refused and why, and the labels the print runs finished, by kind.
struct OutputTally {
  long steps = 0;
  long refused = 0;
  std::string reason;  // why the printer last refused a step, in its own words
  std::vector<std::pair<std::string, int>> labels;  // kind and count, in the order first seen
  // Labels with a refused step since the label before (its set-up included).
  int incomplete = 0;
  long refused_before_label = 0;

  void CountLabel(std::string_view kind) {
    if (refused != refused_before_label) ++incomplete;
    refused_before_label = refused;
    for (auto& [name, count] : labels) {
      if (name == kind) {
        ++count;
        return;
      }
    }
    labels.emplace_back(kind, 1);
  }
  int Labels() const {
    int n = 0;
    for (const auto& entry : labels) n += entry.second;
    return n;
  }
};

}  // namespace lablox
