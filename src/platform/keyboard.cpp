#include "platform/keyboard.h"

#include <algorithm>

namespace lablox {

void Keyboard::Bind(int fkey, Handler handler) {
  if (fkey < 1 || fkey > 10) return;
  bindings_[fkey].handler = std::move(handler);
  bindings_[fkey].live = true;
}

void Keyboard::SetLive(int fkey, bool live) {
  if (fkey < 1 || fkey > 10) return;
  bindings_[fkey].live = live && bindings_[fkey].handler != nullptr;
  if (!bindings_[fkey].live) {
    bindings_[fkey].noted = false;
    std::erase(order_, fkey);
  }
}

bool Keyboard::IsLive(int fkey) const {
  return fkey >= 1 && fkey <= 10 && bindings_[fkey].live;
}

std::optional<int> Keyboard::FunctionKeyOf(const Key& key) {
  if (!key.IsExtended() || key.scan < scan::kF1 || key.scan > scan::kF10) return std::nullopt;
  return key.scan - scan::kF1 + 1;
}

void Keyboard::Accept(const Key& key) {
  if (auto fkey = FunctionKeyOf(key); fkey && bindings_[*fkey].live) {
    Binding& b = bindings_[*fkey];
    if (!b.noted) {
      b.noted = true;
      order_.push_back(*fkey);
    }
    return;
  }
  if (buffer_.size() >= kTypeAheadKeys) return;
  buffer_.push_back(key);
}

bool Keyboard::AnyNoted() const {
  return std::any_of(order_.begin(), order_.end(), [&](int k) { return !bindings_[k].running; });
}

void Keyboard::Dispatch() {
  for (;;) {
    auto next =
        std::find_if(order_.begin(), order_.end(), [&](int k) { return !bindings_[k].running; });
    if (next == order_.end()) return;
    const int fkey = *next;
    order_.erase(next);
    Binding& b = bindings_[fkey];
    b.noted = false;
    if (!b.live || !b.handler) continue;
    // The running mark is cleared however the handler ends: a jump out of a handler
    // (Esc to the menu, the end of the program) must not leave its key deaf.
    struct Running {
      Binding& b;
      explicit Running(Binding& binding) : b(binding) { b.running = true; }
      ~Running() { b.running = false; }
    } running(b);
    Handler handler = b.handler;  // a handler may rebind its own key
    handler();
  }
}

std::optional<Key> Keyboard::Take() {
  if (buffer_.empty()) return std::nullopt;
  Key k = buffer_.front();
  buffer_.pop_front();
  return k;
}

}  // namespace lablox
