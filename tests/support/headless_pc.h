#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/headless/capture_printer.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/tone_recorder.h"
#include "platform/machine.h"
#include "shell/program.h"

namespace lablox::test {

inline constexpr Key kEnter = Key::Char(13);
inline constexpr Key kEsc = Key::Char(27);
inline constexpr Key kUp = Key::Extended(72);
inline constexpr Key kDown = Key::Extended(80);
inline constexpr Key kHome = Key::Extended(71);
inline constexpr Key kEnd = Key::Extended(79);
constexpr Key F(int n) {
  return Key::Extended(static_cast<std::uint8_t>(58 + n));
}

struct PcSetup {
  bool monochrome = false;
  std::string command_tail;
  std::filesystem::path folder = ".";
};

// A whole program on the headless machine: scripted keys in, cells, bytes and tones out.
class HeadlessPc {
 public:
  explicit HeadlessPc(const PcSetup& setup = {});

  HeadlessPc& Keys(std::initializer_list<Key> keys);
  HeadlessPc& KeyAt(Key key, double at);

  // Runs the program until its script is used up (nullopt) or it ends (its status).
  std::optional<int> Run();

  // The text of len cells from (row, col), and one cell's attribute.
  std::string Text(int row, int col, int len) const;
  std::uint8_t Attr(int row, int col) const;
  // Whether every cell of the rectangle has the attribute.
  bool AllAttr(int top, int left, int bottom, int right, std::uint8_t attr) const;

  HeadlessBackend backend;
  CapturePrinter printer;
  ToneRecorder tones;
  Machine machine;
  Program program;
};

}  // namespace lablox::test
