#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "support/headless_pc.h"

namespace lablox::test {

// A printer port that keeps what it accepts, refuses chosen bytes (counted over every byte
// offered, refused ones included) and can act when it takes a byte, say to press a key in
// the middle of a label.
class ScriptedPrinter : public PrinterPort {
 public:
  PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) override {
    ++writes_;
    accepted = 0;
    for (std::uint8_t b : bytes) {
      ++offered_;
      if (refused_.contains(offered_)) return status_;
      ++accepted;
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

  // The ends of the print runs: the bytes taken by then, and the addressee given.
  long EndRun(std::string_view addressee) override {
    run_ends_.emplace_back(taken_.size(), addressee);
    return 0;
  }
  const std::vector<std::pair<std::size_t, std::string>>& run_ends() const { return run_ends_; }

  const std::string& taken() const { return taken_; }
  std::size_t offered() const { return offered_; }
  int writes() const { return writes_; }

 private:
  std::string taken_;
  std::vector<std::pair<std::size_t, std::string>> run_ends_;
  std::size_t offered_ = 0;
  int writes_ = 0;
  std::set<std::size_t> refused_;
  PrinterStatus status_ = PrinterStatus::kNotReady;
  std::function<void(std::size_t, std::uint8_t)> on_byte_;
};

// The scripted printer, made before the PC that prints to it.
struct ScriptedPrinterFirst {
  ScriptedPrinter scripted_printer;
};

// The headless PC on a scripted printer, for tests that call the program's routines one by
// one.
struct PrintingPc : ScriptedPrinterFirst, HeadlessPc {
  explicit PrintingPc(const std::filesystem::path& folder = ".")
      : HeadlessPc(scripted_printer, InFolder(folder)) {}

  ScriptedPrinter& printer = scripted_printer;  // in place of the PC's own
  State& s = program.s;
};

}  // namespace lablox::test
