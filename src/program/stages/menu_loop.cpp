// One pass of the main loop: the frame, the function keys, the command-line switch, the
// label-size menu and where its choice leads.
#include "program/stages/menu_loop.h"

#include "platform/label_size.h"
#include "program/command_line.h"
#include "program/keys/function_keys.h"
#include "program/screen/colour_numbers.h"
#include "program/screen/colours.h"
#include "program/screen/panel.h"
#include "program/screen/screen_blocks.h"
#include "program/stages.h"
#include "program/stages/label_size_menu.h"

namespace lablox {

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
  p.s.HelpContext = HelpTopic::kAddressEntry;
  PaintFrame(p);
  SetUpFunctionKeys(p);
  ParseCommandLine(p);
  LabelSizeMenu(p);

  if (p.s.MenuChoice >= 1 && p.s.MenuChoice <= static_cast<int>(kLabelSizes.size())) {
    ChooseLabelSize(p.s, p.s.MenuChoice);
    return Next{&StartLabelJob};
  }
  return Next{&ProgramInfoScreen};
}

void ChooseLabelSize(State& s, int menu_choice) {
  const LabelSizeRow& row = LabelSizeOf(menu_choice);
  s.LabelSize = row.number;
  s.PrintJobTitle = row.job_title;
  s.FormLength = row.form_length;
}

}  // namespace lablox
