#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/backend.h"

namespace lablox {

// The script has no more keys while the program waits for one: the run is over.
struct ScriptEnded {};

// The machine of the tests: a virtual clock (waits take no real time) and scripted keys.
// A key with a time arrives when the clock reaches it; a key without a time arrives the
// next time the program waits for input with nothing else to do.
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(bool monochrome = false) : monochrome_(monochrome) {}

  void AddKey(Key key, std::optional<double> at = std::nullopt) {
    script_.push_back(Scripted{key, at});
    idle_since_.reset();
  }
  bool ScriptDone() const { return script_.empty() && released_.empty(); }

  double Now() override { return now_; }
  void Poll(std::vector<Key>& keys) override;
  void WaitUntil(double deadline) override;
  void Present(const Screen& screen, bool paced) override;
  double NextFrameAt() override { return last_frame_ < 0 ? 0 : last_frame_ + 1.0 / 60; }
  bool StartsMonochrome() const override { return monochrome_; }
  LockKeys ReadLockKeys() override { return locks_; }
  void SetLockKeys(LockKeys locks) { locks_ = locks; }

  int Frames() const { return frames_; }
  // Called with each frame presented, for tests that watch a wipe step by step.
  void OnFrame(std::function<void(const Screen&)> watcher) { watcher_ = std::move(watcher); }

 private:
  struct Scripted {
    Key key;
    std::optional<double> at;
  };
  bool monochrome_;
  LockKeys locks_;
  double now_ = 0;
  std::deque<Scripted> script_;
  std::vector<Key> released_;
  int frames_ = 0;
  double last_frame_ = -1;  // on the virtual clock
  static constexpr double kIdleLimit = 3600;
  std::optional<double> idle_since_;  // since when the script has had nothing left
  std::function<void(const Screen&)> watcher_;
};

}  // namespace lablox
