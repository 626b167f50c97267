#include "platform/headless/headless_backend.h"

#include <algorithm>

namespace lablox {

void HeadlessBackend::Poll(std::vector<Key>& keys) {
  if (!script_.empty() || !released_.empty()) idle_since_.reset();
  keys.insert(keys.end(), released_.begin(), released_.end());
  released_.clear();
  while (!script_.empty() && script_.front().at && *script_.front().at <= now_) {
    keys.push_back(script_.front().key);
    script_.pop_front();
  }
}

void HeadlessBackend::WaitUntil(double deadline) {
  if (!script_.empty()) {
    const Scripted& next = script_.front();
    if (!next.at) {
      // An untimed key is typed when the program waits for a key and nothing else.
      if (deadline == kForever) {
        released_.push_back(next.key);
        script_.pop_front();
        return;
      }
    } else if (*next.at <= deadline) {
      now_ = std::max(now_, *next.at);
      return;
    }
  }
  if (deadline == kForever) throw ScriptEnded{};
  // A program that waits in timed slices for a key that will never come (a key wait with
  // a timer running beside it) has used up its script too, once an hour has gone by.
  if (script_.empty() && released_.empty()) {
    if (!idle_since_) idle_since_ = now_;
    if (deadline - *idle_since_ > kIdleLimit) throw ScriptEnded{};
  }
  now_ = std::max(now_, deadline);
}

void HeadlessBackend::Present(const Screen& screen, bool /*paced*/) {
  ++frames_;
  last_frame_ = now_;
  if (watcher_) watcher_(screen);
}

}  // namespace lablox
