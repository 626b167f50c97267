#pragma once

namespace lablox {

// Ctrl+C caught while an instance lives, to end a wait of the program's own rather than
// the program: SIGINT sets a flag and cuts a sleep short; the handler before comes back
// after. A SIGINT that was ignored stays ignored. One at a time.
class InterruptWatch {
 public:
  InterruptWatch();
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  bool Interrupted() const;
  // Sleeps for the time, or until Ctrl+C; false when Ctrl+C came.
  bool Sleep(double seconds) const;

 private:
  bool installed_ = false;
};

}  // namespace lablox
