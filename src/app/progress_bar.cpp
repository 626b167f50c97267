#include "app/progress_bar.h"

#include <unistd.h>

#include <cstdio>

#include "platform/monotonic.h"

namespace lablox {

namespace {

constexpr int kBarCells = 20;

}  // namespace

ProgressBar::ProgressBar(int fd) : fd_(::isatty(fd) ? fd : -1), started_(MonotonicSeconds()) {}

ProgressBar::~ProgressBar() {
  Clear();
}

bool ProgressBar::Due() {
  if (fd_ < 0) return false;
  // The clock is read only now and then: a record takes far less than a frame.
  if (++calls_ % 256 != 0 && last_ >= 0) return false;
  const double now = MonotonicSeconds();
  if (last_ >= 0 && now - last_ < 0.1) return false;
  last_ = now;
  return true;
}

void ProgressBar::Checking(long records) {
  if (!Due()) return;
  Show("checking  " + std::to_string(records) + " addresses");
}

void ProgressBar::Printing(long records, long of, long labels) {
  if (records == 1) started_ = MonotonicSeconds();  // the rate is the printing's own
  if (!Due()) return;
  const double seconds = MonotonicSeconds() - started_;
  const long rate = seconds > 0 ? static_cast<long>(static_cast<double>(labels) / seconds) : 0;
  const int filled = of > 0 ? static_cast<int>(kBarCells * records / of) : kBarCells;
  std::string bar(static_cast<std::size_t>(kBarCells), ' ');
  for (int i = 0; i < filled && i < kBarCells; ++i) bar[static_cast<std::size_t>(i)] = '#';
  Show("printing  [" + bar + "]  " + std::to_string(records) + " of " + std::to_string(of) +
       " addresses, " + std::to_string(labels) + " labels, " + std::to_string(rate) + " labels/s");
}

void ProgressBar::Importing(long records, long of) {
  if (!Due()) return;
  Show("importing " + std::to_string(records) + " of " + std::to_string(of) + " addresses");
}

void ProgressBar::Show(const std::string& line) {
  // Back to the line's start, the line, and the rest of the old one erased.
  const std::string out = "\r" + line + "\x1b[K";
  shown_ = ::write(fd_, out.data(), out.size()) >= 0 || shown_;
}

void ProgressBar::Clear() {
  if (fd_ < 0 || !shown_) return;
  constexpr char kClear[] = "\r\x1b[K";
  if (::write(fd_, kClear, sizeof kClear - 1) < 0) return;
  shown_ = false;
}

}  // namespace lablox
