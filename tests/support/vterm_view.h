#pragma once

// A terminal emulator (libvterm) fed with what the terminal code writes, for tests that
// check what a user would see.

#include <vterm.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace lablox::test {

class VtermView {
 public:
  // A terminal of one byte a character (utf8 false) reads bytes from 0x80 up as Latin-1
  // (libvterm itself has no Latin-1, so they reach it as UTF-8).
  VtermView(int rows, int cols, bool utf8 = true) : vt_(vterm_new(rows, cols)), utf8_(utf8) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    static const VTermScreenCallbacks callbacks = [] {
      VTermScreenCallbacks c{};
      c.settermprop = &VtermView::SetTermProp;
      return c;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~VtermView() { vterm_free(vt_); }
  VtermView(const VtermView&) = delete;
  VtermView& operator=(const VtermView&) = delete;

  void Resize(int rows, int cols) { vterm_set_size(vt_, rows, cols); }

  void Write(std::string_view bytes) {
    std::string latin1;
    if (!utf8_) {
      for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
          latin1.push_back(c);
        } else {
          latin1.push_back(static_cast<char>(0xC0 | (b >> 6)));
          latin1.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
      }
      bytes = latin1;
    }
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
  }

  // Rows and columns from 1, as on the PC.
  VTermScreenCell Cell(int row, int col) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
    return cell;
  }
  // The character shown; erased cells show a space.
  char32_t Char(int row, int col) const {
    std::uint32_t ch = Cell(row, col).chars[0];
    return ch == 0 ? U' ' : static_cast<char32_t>(ch);
  }
  std::u32string Text(int row, int col, int length) const {
    std::u32string text;
    for (int i = 0; i < length; ++i) text.push_back(Char(row, col + i));
    return text;
  }

  int CursorRow() const { return Cursor().row + 1; }
  int CursorCol() const { return Cursor().col + 1; }
  bool CursorVisible() const { return cursor_visible_; }
  int CursorShape() const { return cursor_shape_; }  // VTERM_PROP_CURSORSHAPE_*
  bool CursorBlinks() const { return cursor_blink_; }
  bool AltScreen() const { return alt_screen_; }

 private:
  VTermPos Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }

  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<VtermView*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE:
        self->cursor_visible_ = value->boolean != 0;
        break;
      case VTERM_PROP_CURSORSHAPE:
        self->cursor_shape_ = value->number;
        break;
      case VTERM_PROP_CURSORBLINK:
        self->cursor_blink_ = value->boolean != 0;
        break;
      case VTERM_PROP_ALTSCREEN:
        self->alt_screen_ = value->boolean != 0;
        break;
      default:
        break;
    }
    return 1;
  }

  VTerm* vt_;
  bool utf8_;
  VTermScreen* screen_;
  bool cursor_visible_ = true;
  int cursor_shape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
  bool cursor_blink_ = false;
  bool alt_screen_ = false;
};

}  // namespace lablox::test
