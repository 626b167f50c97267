#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace lablox {

// The boundary between two steps of the running program. Every machine operation runs as
// one step; when the outermost step ends, the machine takes in input, presents the screen
// and runs the handlers of trapped function keys. A step never sees a handler inside it.
class Steps {
 public:
  using Hook = std::function<void()>;

  void SetHook(Hook hook) { hook_ = std::move(hook); }

  // Runs f as one step, then reaches the boundary (unless nested in another step).
  template <class F>
  decltype(auto) Run(F&& f) {
    struct Depth {
      int& d;
      explicit Depth(int& depth) : d(depth) { ++d; }
      ~Depth() { --d; }
    };
    if constexpr (std::is_void_v<decltype(f())>) {
      {
        Depth depth(depth_);
        f();
      }
      Boundary();
    } else {
      auto result = [&] {
        Depth depth(depth_);
        return f();
      }();
      Boundary();
      return result;
    }
  }

  // A boundary outside any step: the hook runs; inside a step nothing happens.
  void Boundary() {
    if (depth_ == 0 && hook_) hook_();
  }

  bool InsideStep() const { return depth_ > 0; }

 private:
  int depth_ = 0;
  Hook hook_;
};

}  // namespace lablox
