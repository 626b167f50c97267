#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/headless/tone_recorder.h"
#include "platform/machine.h"
#include "shell/program.h"
#include "support/headless_pc.h"
#include "support/pressing_printer.h"

namespace lablox::test {

// A whole program on the headless machine whose printer has keys pressed during a write.
struct PressingPc {
  explicit PressingPc(const std::filesystem::path& folder = ".")
      : printer(backend), machine(MachineParts{backend, printer, tones, folder, "", 1}) {}

  PressingPc& Keys(const std::vector<Key>& keys) {
    for (const Key& k : keys) backend.AddKey(k);
    return *this;
  }

  std::optional<int> Run() {
    try {
      RunProgram(program);
    } catch (const ScriptEnded&) {
      return std::nullopt;
    } catch (const ProgramEnd& end) {
      return end.status;
    }
    return std::nullopt;
  }

  HeadlessBackend backend;
  PressingPrinter printer;
  ToneRecorder tones;
  Machine machine;
  Program program{machine};
};

}  // namespace lablox::test
