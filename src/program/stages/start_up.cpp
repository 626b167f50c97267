// The start of a run: the display set up, the menu's items, and "Turn Your Printer ON"
// while the printer takes ESC O.
#include <cstddef>

#include "platform/label_size.h"
#include "program/printing/printer_channel.h"
#include "program/screen/colour_numbers.h"
#include "program/screen/colours.h"
#include "program/stages.h"

namespace lablox {

namespace {

void LoadConstantData(Program& p) {
  // The sizes' items, then the last one.
  for (const LabelSizeRow& row : kLabelSizes) {
    p.s.MenuItems[static_cast<std::size_t>(row.number)] = row.menu_text;
  }
  p.s.MenuItems.back() = "     Program Information   ";
}

}  // namespace

Next StartUp(Program& p) {
  // The settings and the first values are the State's own start values.
  SetUpDisplay(p);
  LoadConstantData(p);

  Screen& screen = p.m.screen();
  screen.Locate(12, 30);
  screen.Foreground(kBlink + kWhite);
  screen.Print("Turn Your Printer ON", true);
  // The message stays up while the printer takes (or refuses) the two bytes.
  OutputStep(p, {"\x1BO"}, false);
  screen.Clear();
  return Next{&MenuLoop};
}

}  // namespace lablox
