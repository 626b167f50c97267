#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace lablox {

struct OutputTally;

// What a port whose printer takes a byte stream (a network printer, a pipe) has learnt of
// that stream. Its bytes are numbered from 0 in the order the port took them in the session.
struct StreamNews {
  std::uint64_t settled = 0;  // every byte before it reached the printer, or is in lost
  struct Lost {
    std::uint64_t from = 0;  // the bytes from here up to `to` never reached the printer
    std::uint64_t to = 0;
    std::string reason;
  };
  std::vector<Lost> lost;  // learnt since the port was last asked
};

// The output steps sent to such a printer that it may not have yet, each with its place in
// the stream and its label, so that a step counts as taken only once the printer has it.
// When the port learns that bytes never arrived, the steps they belong to are refused after
// all, and their labels incomplete: the label being sent (or set up) counts so when it ends,
// an ended one at once, against the run it belonged to. Only steps not yet settled are kept,
// which the system's buffers bound.
class StreamSteps {
 public:
  // A step of the label numbered `label` (the labels ended before it) went: `taken` of its
  // bytes entered the stream. Refused: the printer did not take it whole, and the tally has
  // already counted it so.
  void Sent(std::size_t taken, int label, bool refused);
  // What the port learnt, counted in the tally.
  void Follow(const StreamNews& news, OutputTally& tally);

  std::size_t Kept() const { return steps_.size(); }

 private:
  struct Step {
    std::uint64_t end;  // where its bytes end in the stream
    int label;
    bool refused;
  };
  bool* Broken(int label);
  void Forget(std::uint64_t settled);

  std::deque<Step> steps_;
  std::uint64_t start_ = 0;  // where the first step kept begins
  std::uint64_t end_ = 0;    // the bytes in the stream so far
  // For each label from first_label_ to the newest step's: whether it has a refused step.
  std::deque<bool> broken_;
  int first_label_ = 0;
};

}  // namespace lablox
