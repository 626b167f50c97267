#include "program/screen/screen_blocks.h"

namespace lablox {

void PaintBox(Machine& m, int top, int left, int bottom, int right, int attr) {
  m.Step([&] {
    for (int r = top; r <= bottom; ++r) {
      for (int c = left; c <= right; ++c)
        m.screen().At(r, c).attr = static_cast<std::uint8_t>(attr);
    }
  });
}

void LScroll(Machine& m, int top, int left, int bottom, int right, int shift) {
  m.AnimationStep([&] {
    Screen& s = m.screen();
    for (int r = top; r <= bottom; ++r) {
      for (int c = left; c <= right; ++c) s.At(r, c - shift) = s.At(r, c);
      for (int c = right - shift + 1; c <= right; ++c) s.At(r, c).ch = ' ';
    }
  });
}

void RScroll(Machine& m, int top, int left, int bottom, int right, int shift) {
  m.AnimationStep([&] {
    Screen& s = m.screen();
    for (int r = top; r <= bottom; ++r) {
      for (int c = right; c >= left; --c) s.At(r, c + shift) = s.At(r, c);
      for (int c = left; c <= left + shift - 1; ++c) s.At(r, c).ch = ' ';
    }
  });
}

void ScrnSave(Machine& m, int top, int left, int bottom, int right, std::span<std::uint16_t> buffer,
              int first) {
  m.Step([&] {
    std::size_t i = static_cast<std::size_t>(first);
    for (int r = top; r <= bottom; ++r) {
      for (int c = left; c <= right; ++c) {
        const Cell& cell = std::as_const(m.screen()).At(r, c);
        buffer[i++] = static_cast<std::uint16_t>(cell.ch | (cell.attr << 8));
      }
    }
  });
}

void ScrnRest(Machine& m, int top, int left, int bottom, int right,
              std::span<const std::uint16_t> buffer, int first) {
  m.Step([&] {
    std::size_t i = static_cast<std::size_t>(first);
    for (int r = top; r <= bottom; ++r) {
      for (int c = left; c <= right; ++c) {
        const std::uint16_t v = buffer[i++];
        m.screen().At(r, c) =
            Cell{static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>(v >> 8)};
      }
    }
  });
}

void ScrollWindow(Machine& m, int top, int left, int bottom, int right, int lines, int attr) {
  // As the video service takes it: the function number is 6 plus the high byte of lines.
  const auto fill = static_cast<std::uint8_t>(attr);
  m.AnimationStep([&] {
    if (lines >= 256) {
      m.screen().ScrollDown(top, left, bottom, right, lines - 256, fill);
    } else {
      m.screen().ScrollUp(top, left, bottom, right, lines, fill);
    }
  });
}

}  // namespace lablox
