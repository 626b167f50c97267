#pragma once

#include <cstdint>
#include <span>

#include "platform/machine.h"

namespace lablox {

// The screen-block routines. Corners are 1-based and inclusive; each routine is one step
// and moves neither the cursor nor the current colours.

// Every cell of the rectangle takes the attribute; characters stay.
void PaintBox(Machine& m, int top, int left, int bottom, int right, int attr);

// The block moves shift columns left (right); the columns it leaves get spaces, their
// attributes kept.
void LScroll(Machine& m, int top, int left, int bottom, int right, int shift);
void RScroll(Machine& m, int top, int left, int bottom, int right, int shift);

// Copies the rectangle's cells into the buffer from element first, row by row, character
// in the low byte and attribute in the high byte; and back.
void ScrnSave(Machine& m, int top, int left, int bottom, int right, std::span<std::uint16_t> buffer,
              int first);
void ScrnRest(Machine& m, int top, int left, int bottom, int right,
              std::span<const std::uint16_t> buffer, int first);

// Scrolls the rectangle's lines: 0-255 up by that many, 256-511 down by lines - 256; the
// opened lines become spaces in attr. A count of 0 blanks the rectangle.
void ScrollWindow(Machine& m, int top, int left, int bottom, int right, int lines, int attr);

}  // namespace lablox
