#include "support/headless_pc.h"

namespace lablox::test {

HeadlessPc::HeadlessPc(const PcSetup& setup)
    : backend(setup.monochrome),
      machine(MachineParts{backend, printer, tones, setup.folder, setup.command_tail, 1, nullptr,
                           setup.user_folder, setup.address_store, true, setup.transliteration}),
      program(machine) {}

HeadlessPc::HeadlessPc(PrinterPort& port, const PcSetup& setup)
    : backend(setup.monochrome),
      machine(MachineParts{backend, port, tones, setup.folder, setup.command_tail, 1, nullptr,
                           setup.user_folder, setup.address_store, true, setup.transliteration}),
      program(machine) {}

HeadlessPc& HeadlessPc::Keys(std::initializer_list<Key> keys) {
  for (const Key& k : keys) backend.AddKey(k);
  return *this;
}

HeadlessPc& HeadlessPc::Keys(const Script& keys) {
  for (const Key& k : keys) backend.AddKey(k);
  return *this;
}

HeadlessPc& HeadlessPc::KeyAt(Key key, double at) {
  backend.AddKey(key, at);
  return *this;
}

void HeadlessPc::PressNow(Key key) {
  backend.AddKey(key, backend.Now());
}

std::optional<int> HeadlessPc::Run() {
  try {
    RunProgram(program);
  } catch (const ScriptEnded&) {
    return std::nullopt;
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  return std::nullopt;
}

std::string HeadlessPc::Text(int row, int col, int len) const {
  std::string text;
  for (int c = col; c < col + len; ++c) text += static_cast<char>(machine.screen().At(row, c).ch);
  return text;
}

std::uint8_t HeadlessPc::Attr(int row, int col) const {
  return machine.screen().At(row, col).attr;
}

bool HeadlessPc::AllAttr(int top, int left, int bottom, int right, std::uint8_t attr) const {
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      if (machine.screen().At(r, c).attr != attr) return false;
    }
  }
  return true;
}

}  // namespace lablox::test
