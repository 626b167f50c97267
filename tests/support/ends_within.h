#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace lablox::test {

// Runs f and checks that it ends within a generous bound: a guard against a hang, never a
// speed figure. f is waited for to its end either way.
template <class F>
void ExpectEndsWithin(double seconds, F&& f) {
  std::future<void> done = std::async(std::launch::async, std::forward<F>(f));
  if (done.wait_for(std::chrono::duration<double>(seconds)) != std::future_status::ready) {
    ADD_FAILURE() << "still running after " << seconds << " s";
  }
  done.get();
}

}  // namespace lablox::test
