#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/headless/headless_backend.h"
#include "platform/headless/tone_recorder.h"
#include "platform/machine.h"
#include "program/program.h"
#include "support/key_script.h"
#include "support/pressing_printer.h"

namespace lablox::test {

struct PcSetup {
  bool monochrome = false;
  std::string command_tail;
  std::filesystem::path folder = ".";
  std::filesystem::path user_folder = {};            // looked in after folder, if set
  AddressStore* address_store = nullptr;             // the address book, if any
  const Transliteration* transliteration = nullptr;  // --transliterate
};

// The usual set-up on a folder of the test's own.
inline PcSetup InFolder(const std::filesystem::path& folder) {
  PcSetup setup;
  setup.folder = folder;
  return setup;
}

// The usual set-up on a colour or a monochrome display.
inline PcSetup Display(bool monochrome) {
  PcSetup setup;
  setup.monochrome = monochrome;
  return setup;
}

// A whole program on the headless machine: scripted keys in, cells, bytes and tones out.
// It prints to the port a test gives it, or else to a captured printer of its own, at
// which keys can be pressed while it takes a chosen sequence.
class HeadlessPc {
 public:
  explicit HeadlessPc(const PcSetup& setup = {});
  explicit HeadlessPc(PrinterPort& port, const PcSetup& setup = {});

  HeadlessPc& Keys(std::initializer_list<Key> keys);
  HeadlessPc& Keys(const Script& keys);
  HeadlessPc& KeyAt(Key key, double at);
  // A key pressed now: it reaches the keyboard at the next step boundary.
  void PressNow(Key key);

  // Runs the program until its script is used up (nullopt) or it ends (its status).
  std::optional<int> Run();

  // The text of len cells from (row, col), and one cell's attribute.
  std::string Text(int row, int col, int len) const;
  std::uint8_t Attr(int row, int col) const;
  // Whether every cell of the rectangle has the attribute.
  bool AllAttr(int top, int left, int bottom, int right, std::uint8_t attr) const;

  HeadlessBackend backend;
  PressingPrinter printer{backend};  // the PC's own, used when no port is given
  ToneRecorder tones;
  Machine machine;
  Program program;
};

}  // namespace lablox::test
