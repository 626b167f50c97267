#include "platform/stream_steps.h"

#include <utility>

#include "platform/output_tally.h"

namespace lablox {

bool* StreamSteps::Broken(int label) {
  if (broken_.empty()) first_label_ = label;
  // A label forgotten has settled steps only: nothing can break it now.
  if (label < first_label_) return nullptr;
  while (first_label_ + static_cast<int>(broken_.size()) <= label) broken_.push_back(false);
  return &broken_[static_cast<std::size_t>(label - first_label_)];
}

void StreamSteps::Sent(std::size_t taken, int label, bool refused) {
  bool* broken = Broken(label);
  if (refused && broken) *broken = true;
  if (taken == 0) return;
  if (steps_.empty()) start_ = end_;
  end_ += taken;
  steps_.push_back(Step{end_, label, refused});
}

void StreamSteps::Follow(const StreamNews& news, OutputTally& tally) {
  for (const StreamNews::Lost& lost : news.lost) {
    std::uint64_t from = start_;
    for (Step& step : steps_) {
      const std::uint64_t begins = std::exchange(from, step.end);
      if (step.refused || step.end <= lost.from || begins >= lost.to) continue;
      step.refused = true;
      ++tally.refused;
      tally.reason = lost.reason;
      bool* broken = Broken(step.label);
      if (step.label < tally.Labels()) {
        // An ended label: the one being sent is not to blame for this step.
        ++tally.refused_before_label;
        if (broken && !*broken) tally.LabelBroken(step.label);
      }
      if (broken) *broken = true;
    }
  }
  Forget(news.settled);
}

void StreamSteps::Forget(std::uint64_t settled) {
  while (!steps_.empty() && steps_.front().end <= settled) {
    start_ = steps_.front().end;
    steps_.pop_front();
  }
  // The newest label stays known: its next steps may be refused.
  const int newest = first_label_ + static_cast<int>(broken_.size()) - 1;
  const int keep = steps_.empty() ? newest : steps_.front().label;
  while (!broken_.empty() && first_label_ < keep) {
    broken_.pop_front();
    ++first_label_;
  }
}

}  // namespace lablox
