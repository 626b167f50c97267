#pragma once

#include <string>

namespace lablox {

// A list run's progress on standard error, when that is a terminal: one line written over
// and over, at most ten times a second, and cleared at the end.
//   printing  [##########          ]  51200 of 100000 addresses, 51200 labels, 204800 labels/s
class ProgressBar {
 public:
  // Shows nothing unless fd is a terminal.
  explicit ProgressBar(int fd);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Checking(long records);
  void Printing(long records, long of, long labels);
  void Importing(long records, long of);
  // Clears the line, so that what comes next starts on a clean one.
  void Clear();

 private:
  bool Due();
  void Show(const std::string& line);

  int fd_;
  bool shown_ = false;
  double started_ = 0;
  double last_ = -1;
  unsigned calls_ = 0;
};

}  // namespace lablox
