#include "program/screen/menu_box.h"

#include <algorithm>

#include "program/screen/colours.h"

namespace lablox {

namespace {

constexpr char kTopLeft = '\xC9';
constexpr char kHorizontal = '\xCD';
constexpr char kTopRight = '\xBB';
constexpr char kVertical = '\xBA';
constexpr char kBottomLeft = '\xC8';
constexpr char kBottomRight = '\xBC';

// The box's own storage, set afresh on every call.
struct MenuPlace {
  int MenuTop;
  int MenuLeft;
  int MenuLast;
};

std::string FirstColumns(const std::string& text, int width) {
  std::string shown = text.substr(0, static_cast<std::size_t>(width));
  shown.resize(static_cast<std::size_t>(width), ' ');
  return shown;
}

void DrawMenuItem(Program& p, const MenuPlace& place, std::span<const std::string> items,
                  int choice, int width) {
  Screen& screen = p.m.screen();
  screen.Locate(place.MenuTop + choice, place.MenuLeft + 1);
  screen.Print(FirstColumns(items[static_cast<std::size_t>(choice)], width));
}

}  // namespace

void MenuBox(Program& p, std::span<const std::string> items, int& MenuChoice,
             const MenuStyle& style) {
  Screen& screen = p.m.screen();
  // Black on black would hide the items: 7 on 0 instead.
  p.s.TextFg = style.fg == 0 && style.bg == 0 ? 7 : style.fg;
  p.s.TextBg = style.bg;
  SelectTextColours(p);

  int last = static_cast<int>(items.size()) - 1;
  while (last > 0 && items[static_cast<std::size_t>(last)].empty()) --last;
  const MenuPlace place{screen.CursorRow(), screen.CursorCol(), last};
  const int width = style.width;
  const std::string line(static_cast<std::size_t>(width), kHorizontal);

  // Each line ends with a line break, so the rows follow one another down from the top.
  screen.Print(kTopLeft + line + kTopRight, true);
  for (int i = 1; i <= place.MenuLast; ++i) {
    screen.Locate(screen.CursorRow(), place.MenuLeft);
    screen.Print(kVertical + FirstColumns(items[static_cast<std::size_t>(i)], width) + kVertical,
                 true);
  }
  screen.Locate(screen.CursorRow(), place.MenuLeft);
  screen.Print(kBottomLeft + line + kBottomRight, true);

  MenuChoice = 1;
  for (;;) {
    screen.Colour(p.s.TextBg, p.s.TextFg);
    DrawMenuItem(p, place, items, MenuChoice, width);
    SelectTextColours(p);

    const Key MenuKey = p.m.ReadKey();
    if (MenuKey == Key::Char(kEscChar)) {
      MenuChoice = 0;
      return;
    }
    if (MenuKey == Key::Char(kEnterChar)) return;

    // The highlight comes off in whatever colours are current now.
    DrawMenuItem(p, place, items, MenuChoice, width);
    if (!MenuKey.IsExtended()) continue;
    switch (MenuKey.scan) {
      case scan::kUp:
        MenuChoice = MenuChoice - 1 < 1 ? place.MenuLast : MenuChoice - 1;
        break;
      case scan::kDown:
        MenuChoice = MenuChoice + 1 > place.MenuLast ? 1 : MenuChoice + 1;
        break;
      case scan::kHome:
        MenuChoice = 1;
        break;
      case scan::kEnd:
        MenuChoice = place.MenuLast;
        break;
      default:
        break;
    }
  }
}

}  // namespace lablox
