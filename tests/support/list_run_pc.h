#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "addresses/list_format.h"
#include "addresses/list_source.h"
#include "app/list_run.h"
#include "app/screenless_backend.h"
#include "platform/headless/tone_recorder.h"
#include "platform/machine.h"
#include "support/printing_pc.h"

namespace lablox::test {

// A list's text as a reader, opened anew for each reading.
inline OpenList ListOf(std::string text) {
  struct Reading : AddressReader {
    explicit Reading(const std::string& text) : source(text), reader(ReaderFor(source)) {}
    bool Next(AddressRecord& record) override { return reader->Next(record); }
    std::string Warning() const override { return reader->Warning(); }
    long Line() const override { return reader->Line(); }
    TextListSource source;
    std::unique_ptr<AddressReader> reader;
  };
  return [text] { return std::make_unique<Reading>(text); };
}

// What a list run said, kept for the test to look at.
struct KeptReport : ListRunReport {
  void Problem(long line, const std::string& message) override {
    problems.push_back(std::to_string(line) + ": " + message);
  }
  void Warning(const std::string& message) override { warnings.push_back(message); }
  std::vector<std::string> problems;
  std::vector<std::string> warnings;
};

// A list run as lablox --merge makes it, on the machine without a screen, printing to a
// scripted printer.
struct ListRunPc : ScriptedPrinterFirst {
  explicit ListRunPc(const std::filesystem::path& folder, const std::string& command_tail = "")
      : machine(MachineParts{backend, scripted_printer, tones, folder, command_tail, 1}),
        program(machine) {}

  // Checks the list, then prints it; the bytes sent.
  std::string Run(const std::string& list, const ListRunSettings& settings) {
    const OpenList open = ListOf(list);
    check = CheckList(open, settings.label_size, report);
    printed = PrintList(program, open, settings, check, report);
    return scripted_printer.taken();
  }

  ScreenlessBackend backend;
  ToneRecorder tones;
  Machine machine;
  Program program;
  KeptReport report;
  ListCheck check;
  ListPrint printed;
};

}  // namespace lablox::test
