// The network printer's host lookup: it has a deadline, it is not asked again while a run
// goes on, and what it found serves every later connection.
#include <gtest/gtest.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/devices/socket_printer.h"
#include "support/ends_within.h"
#include "support/loopback_listener.h"

namespace lablox::test {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A resolver for the port to call, counting its calls: one that answers (as getaddrinfo
// does), one that says no, or one that waits until the test opens its gate and then
// answers. A lookup still waiting when the test ends is let go with a failure. The port's
// lookup thread holds the state, so a lookup that outlives the test is safe.
class TestResolver {
 public:
  enum class Mode { kAnswers, kFails, kGated };
  explicit TestResolver(Mode mode) : state_(std::make_shared<State>()) { state_->mode = mode; }
  ~TestResolver() {
    std::lock_guard lock(state_->mutex);
    state_->ended = true;
    state_->changed.notify_all();
  }
  TestResolver(const TestResolver&) = delete;
  TestResolver& operator=(const TestResolver&) = delete;

  Resolver Function() const {
    return [state = state_](const char* host, const char* port, const addrinfo* hints,
                            addrinfo** found) {
      std::unique_lock lock(state->mutex);
      ++state->calls;
      if (state->mode == Mode::kFails) return EAI_NONAME;
      state->changed.wait(
          lock, [&] { return state->mode != Mode::kGated || state->open || state->ended; });
      if (state->mode == Mode::kGated && !state->open) return EAI_AGAIN;
      lock.unlock();
      const int error = ::getaddrinfo(host, port, hints, found);
      lock.lock();
      ++state->answers;
      state->changed.notify_all();
      return error;
    };
  }
  void Open() {
    std::lock_guard lock(state_->mutex);
    state_->open = true;
    state_->changed.notify_all();
  }
  // Waits until the resolver has answered n times.
  void WaitForAnswers(int n) {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return state_->answers >= n; });
  }
  int Calls() const {
    std::lock_guard lock(state_->mutex);
    return state_->calls;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    Mode mode = Mode::kAnswers;
    bool open = false;
    bool ended = false;
    int calls = 0;
    int answers = 0;
  };
  std::shared_ptr<State> state_;
};

using Mode = TestResolver::Mode;

TEST(SocketPrinterLookup, ANeverAnsweringResolverCostsOneTimeoutThenStepsDropAtOnce) {
  TestResolver resolver(Mode::kGated);
  SocketPrinterPort port("printer.test", "9100", 0.5, resolver.Function());
  // 99 steps would wait the timeout each without the stall; with it, one does.
  ExpectEndsWithin(20, [&] {
    EXPECT_EQ(port.Write(Bytes("\x1B@")), PrinterStatus::kTimedOut);
    for (int step = 0; step < 98; ++step) {
      std::size_t accepted = 1;
      EXPECT_EQ(port.Take(Bytes("LABEL\r\n"), accepted), PrinterStatus::kTimedOut);
      EXPECT_EQ(accepted, 0u);
    }
  });
  EXPECT_EQ(resolver.Calls(), 1);
}

TEST(SocketPrinterLookup, RearmedTheStepWaitsOnceMoreForTheLookupStillRunning) {
  Listener printer;
  TestResolver resolver(Mode::kGated);
  SocketPrinterPort port("127.0.0.1", printer.Port(), 2, resolver.Function());
  EXPECT_EQ(port.Write(Bytes("lost")), PrinterStatus::kTimedOut);
  EXPECT_EQ(port.Write(Bytes("lost")), PrinterStatus::kTimedOut);
  port.Rearm();
  // The resolver answers while the rearmed step waits; a stalled step would not wait.
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    resolver.Open();
  });
  EXPECT_EQ(port.Write(Bytes("hello")), PrinterStatus::kOk);
  opener.join();
  EXPECT_EQ(resolver.Calls(), 1);  // the same lookup, not a second one
  printer.Accept();
  EXPECT_EQ(printer.Read(5), "hello");
}

TEST(SocketPrinterLookup, ALookupThatAnswersLateIsUsedOnceItHasAnswered) {
  Listener printer;
  TestResolver resolver(Mode::kGated);
  SocketPrinterPort port("127.0.0.1", printer.Port(), 0.2, resolver.Function());
  EXPECT_EQ(port.Write(Bytes("lost")), PrinterStatus::kTimedOut);
  resolver.Open();
  resolver.WaitForAnswers(1);
  // The answer reaches the port a moment after the resolver returns: a few stalled steps
  // may still go without it.
  PrinterStatus status = PrinterStatus::kTimedOut;
  for (int step = 0; step < 200 && status != PrinterStatus::kOk; ++step) {
    status = port.Write(Bytes("late"));
    if (status != PrinterStatus::kOk) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(status, PrinterStatus::kOk);
  EXPECT_EQ(resolver.Calls(), 1);
  printer.Accept();
  EXPECT_EQ(printer.Read(4), "late");
}

TEST(SocketPrinterLookup, AFailedLookupIsRememberedUntilRearmed) {
  TestResolver resolver(Mode::kFails);
  SocketPrinterPort port("no-such-printer.test", "9100", 1, resolver.Function());
  for (int step = 0; step < 99; ++step) {
    EXPECT_EQ(port.Write(Bytes("x")), PrinterStatus::kNotReady);
  }
  EXPECT_EQ(resolver.Calls(), 1);
  port.Rearm();
  EXPECT_EQ(port.Write(Bytes("x")), PrinterStatus::kNotReady);
  EXPECT_EQ(port.Write(Bytes("x")), PrinterStatus::kNotReady);
  EXPECT_EQ(resolver.Calls(), 2);
}

TEST(SocketPrinterLookup, TheAddressesFoundServeEveryReconnection) {
  Listener printer;
  TestResolver resolver(Mode::kAnswers);
  SocketPrinterPort port("localhost", printer.Port(), 2, resolver.Function());
  for (const std::string text : {"first", "again", "third"}) {
    ASSERT_EQ(port.Write(Bytes(text)), PrinterStatus::kOk) << text;
    printer.Accept();
    EXPECT_EQ(printer.Read(5), text);
    printer.HangUp();
    port.Rearm();  // the user acts between the jobs
  }
  EXPECT_EQ(resolver.Calls(), 1);
}

TEST(SocketPrinterLookup, WhenNoAddressAnswersTheHostIsLookedUpAgainOnlyWhenRearmed) {
  std::string gone_port;
  {
    Listener gone;
    gone_port = gone.Port();
  }
  TestResolver resolver(Mode::kAnswers);
  SocketPrinterPort port("127.0.0.1", gone_port, 1, resolver.Function());
  for (int step = 0; step < 5; ++step) {
    EXPECT_EQ(port.Write(Bytes("x")), PrinterStatus::kNotReady);
  }
  EXPECT_EQ(resolver.Calls(), 1);
  port.Rearm();
  EXPECT_EQ(port.Write(Bytes("x")), PrinterStatus::kNotReady);
  EXPECT_EQ(resolver.Calls(), 2);  // the printer may have moved
}

// The program ends while a lookup still hangs: the exit is not held up, nothing crashes and
// (in the sanitizer build) LeakSanitizer finds nothing, whether the port is gone or not.
TEST(SocketPrinterLookupDeathTest, TheProgramEndsWhileALookupStillHangs) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const bool port_gone : {true, false}) {
    EXPECT_EXIT(
        {
          // std::exit leaves the resolver as it is: its gate never opens.
          TestResolver resolver(Mode::kGated);
          auto port = std::make_unique<SocketPrinterPort>("printer.test", "9100", 0.05,
                                                          resolver.Function());
          port->Write(Bytes("x"));
          if (port_gone) port.reset();
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << (port_gone ? "port gone" : "port kept");
  }
}

}  // namespace
}  // namespace lablox::test
