#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/headless/tone_recorder.h"
#include "platform/machine.h"
#include "shell/program.h"

namespace lablox::test {

// A printer port that keeps what it accepts, refuses chosen bytes (counted over every byte
// offered, refused ones included) and can act when it takes a byte, say to press a key in
// the middle of a label.
class ScriptedPrinter : public PrinterPort {
 public:
  PrinterStatus Write(std::span<const std::uint8_t> bytes) override {
    for (std::uint8_t b : bytes) {
      ++offered_;
      if (refused_.contains(offered_)) return status_;
      taken_.push_back(static_cast<char>(b));
      if (on_byte_) on_byte_(taken_.size(), b);
    }
    return PrinterStatus::kOk;
  }

  // The nth byte offered (from 1) is refused.
  void Refuse(std::size_t nth, PrinterStatus status = PrinterStatus::kNotReady) {
    refused_.insert(nth);
    status_ = status;
  }
  // Called with the count of bytes taken so far and the byte just taken.
  void OnByte(std::function<void(std::size_t, std::uint8_t)> f) { on_byte_ = std::move(f); }

  const std::string& taken() const { return taken_; }
  std::size_t offered() const { return offered_; }

 private:
  std::string taken_;
  std::size_t offered_ = 0;
  std::set<std::size_t> refused_;
  PrinterStatus status_ = PrinterStatus::kNotReady;
  std::function<void(std::size_t, std::uint8_t)> on_byte_;
};

// A program on the headless machine whose routines a test calls one by one.
struct PrintingPc {
  explicit PrintingPc(const std::filesystem::path& folder = ".")
      : machine(MachineParts{backend, printer, tones, folder, "", 1}), program(machine) {}

  // A key pressed now: it reaches the keyboard at the next step boundary.
  void PressNow(Key key) { backend.AddKey(key, backend.Now()); }

  HeadlessBackend backend;
  ScriptedPrinter printer;
  ToneRecorder tones;
  Machine machine;
  Program program;
  State& s = program.s;
};

}  // namespace lablox::test
