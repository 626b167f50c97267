#include "headless_backend.h"

#include <algorithm>

namespace lablox {

void HeadlessBackend::Poll(std::vector<Key>& keys) {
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
  now_ = std::max(now_, deadline);
}

void HeadlessBackend::Present(const Screen& screen) {
  ++frames_;
  if (watcher_) watcher_(screen);
}

}  // namespace lablox
