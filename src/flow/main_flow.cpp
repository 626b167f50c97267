// The spine of a run: start-up, the main loop's pass and the way back to it.
#include "flow/main_flow.h"

#include "flow/command_line.h"
#include "keys/function_keys.h"
#include "printing/printer_channel.h"
#include "screen/colour_numbers.h"
#include "screen/colours.h"
#include "screen/label_size_menu.h"
#include "screen/panel.h"
#include "screen/screen_blocks.h"
#include "shell/stages.h"

namespace lablox {

namespace {

void LoadConstantData(Program& p) {
  p.s.MenuItems = {"", "   4.0 x 2.0   single label", "   4.0 x 1.5   single label",
                   "   3.5 x 1.0   double label", "     Program Information   "};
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

void PaintFrame(Program& p) {
  // The shadow lies a row lower and two columns further left than the panel; the
  // monochrome frame covers it, a row and two columns round the panel.
  constexpr PanelRect kShadow{kPanel.top + 1, kPanel.left - 2, kPanel.bottom + 1, kPanel.right - 2};
  constexpr PanelRect kMonochromeFrame{kPanel.top - 1, kPanel.left - 2, kPanel.bottom + 1,
                                       kPanel.right + 2};
  PaintBox(p.m, kShadow, 0);
  if (InMonochromeScheme(p.s)) PaintBox(p.m, kMonochromeFrame, 112);
  PaintBox(p.m, kPanel, 32);
}

Next MenuLoop(Program& p) {
  p.m.screen().Locate(1, 1);
  p.m.screen().ShowCursor(false);
  p.s.HelpContext = 1;
  PaintFrame(p);
  SetUpFunctionKeys(p);
  ParseCommandLine(p);
  LabelSizeMenu(p);

  if (p.s.MenuChoice >= 1 && p.s.MenuChoice <= 3) {
    ChooseLabelSize(p.s, p.s.MenuChoice);
    return Next{&StartLabelJob};
  }
  return Next{&ProgramInfoScreen};
}

void ChooseLabelSize(State& s, int menu_choice) {
  switch (menu_choice) {
    case 1:
      s.LabelSize = 1;
      s.PrintJobTitle = "Printing 4 X 2 mailing label w/ return address";
      s.FormLength = 16;
      break;
    case 2:
      s.LabelSize = 2;
      s.PrintJobTitle = "Printing 4 X 1.5 Mailing label w/ return address";
      s.FormLength = 12;
      break;
    default:
      s.LabelSize = 3;
      s.PrintJobTitle = "Printing 2- 3.5 X 1 mailing labels / return address";
      s.FormLength = 16;
      break;
  }
}

Next ReturnToMenu(Program& p) {
  WipePanelUp(p.m, 32);
  p.m.FlushKeys();
  p.m.screen().Colour(kBlack, kCyan);
  return Next{&MenuLoop};
}

}  // namespace lablox
