#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/key.h"

namespace lablox {

// Caps Lock and Num Lock, where the keyboard can tell them.
struct LockKeys {
  std::optional<bool> caps;
  std::optional<bool> num;
};

// The type-ahead buffer and the function-key trap. A press of a live function key never
// reaches the buffer: it is noted (once, however often it comes) and its handler runs at
// the next step boundary. Handlers nest, but a key never interrupts its own handler; a
// press during its own handler runs it once more afterwards.
class Keyboard {
 public:
  using Handler = std::function<void()>;

  // The type-ahead holds this many keys; like a full BIOS buffer, it drops the keys that
  // come while it is full, so a flood of input (a huge paste) is forgotten, not queued.
  static constexpr std::size_t kTypeAheadKeys = 256;

  // Function keys are numbered 1 to 10.
  void Bind(int fkey, Handler handler);  // attaches the handler and makes the binding live
  void SetLive(int fkey, bool live);
  bool IsLive(int fkey) const;

  // Takes in keys as they come from the keyboard: trapped, buffered, or dropped when the
  // type-ahead is full. Trapped function keys are taken even then.
  void Accept(const Key& key);

  // Runs the handlers of noted keys that are not running already.
  void Dispatch();

  std::optional<Key> Take();  // the oldest waiting key, if any
  bool HasKey() const { return !buffer_.empty(); }
  void Flush() { buffer_.clear(); }
  std::size_t Waiting() const { return buffer_.size(); }

  bool AnyNoted() const;

 private:
  struct Binding {
    Handler handler;
    bool live = false;
    bool noted = false;
    bool running = false;
  };
  static std::optional<int> FunctionKeyOf(const Key& key);

  std::deque<Key> buffer_;
  std::array<Binding, 11> bindings_{};  // index 1..10
  std::vector<int> order_;              // noted keys in the order they were pressed
};

}  // namespace lablox
