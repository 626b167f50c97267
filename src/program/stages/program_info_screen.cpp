// The program-information screen: two pages, a key each.
#include <span>
#include <string_view>

#include "program/screen/colour_numbers.h"
#include "program/screen/layout.h"
#include "program/screen/panel.h"
#include "program/screen/placed_text.h"
#include "program/screen/screen_blocks.h"
#include "program/stages.h"

namespace lablox {

namespace {

// The maker's line (48 characters) and the years (33), ours to word.
constexpr std::string_view kAuthorLine = "Written by The LABLOX Project, Labelton, LX 0001";
constexpr std::string_view kYearsLine = "Copyright (c) 2026 LABLOX authors";
static_assert(kAuthorLine.size() == 48);
static_assert(kYearsLine.size() == 33);

constexpr Placed kFirstPage[] = {
    {5, 16, "LABLOX produces Mailing Labels w/ a return address"},
    {8, 16, "It should work on most Epson compatible printers"},
    {9, 16, "     and is set up for tractor feed labels."},
};

constexpr Placed kMakers[] = {{16, 16, kAuthorLine}, {18, 18, kYearsLine}};

constexpr Placed kSecondPage[] = {
    {7, 16, "After selecting the size of the label you will be"},
    {8, 16, "using, enter the address you want.    Your return "},
    {9, 16, "address should be in the file RETADDRS.TXT on the "},
    {10, 16, "same directory as the main program."},
    {12, 19, "The 4 in. X 2 in. labels work the best for me."},
    {18, 16, "After the Menu, the Escape key restarts the program."},
    {14, 19, "F1-                F5-"},
    {15, 19, "F2-                F6-"},
    {16, 19, "F3-                F7-"},
    {17, 19, "F4-               "},
};

// What each key does, in the colour of the legend.
constexpr Placed kLegend[] = {
    {14, 23, "Help & Info"},
    {15, 23, "F-Key Status"},
    {16, 23, "Monochrome"},
    {17, 23, "CGA / EGA"},
    {14, 43, "Sound Prompts    On/Off"},
    {15, 43, "Bold Print       On/Off"},
    {16, 43, "Double Strike    On/Off"},
};

}  // namespace

Next ProgramInfoScreen(Program& p) {
  Screen& screen = p.m.screen();
  const bool mono = InMonochromeScheme(p.s);

  screen.Colour(mono ? 0 : 1, 7);
  WipePanelDown(p.m, 112);
  PrintLines(screen, kFirstPage);
  screen.Foreground(0);
  PrintLines(screen, kMakers);
  screen.Foreground(4);
  screen.Locate(kShortHint.row, kShortHint.col);
  screen.Print("   Press a key   ");

  // The first key turns the page and is dropped.
  p.m.ReadKey();
  ScrollWindow(p.m, 6, kPanel.left, 18, kPanel.right, ScrollDownBy(13), 112);
  screen.Colour(kBlack, kLightGrey);
  PrintLines(screen, kSecondPage);
  screen.Foreground(mono ? 0 : 4);
  PrintLines(screen, kLegend);

  // The second key closes the screen; ReturnToMenu drops it with any others.
  p.m.ReadKey();
  return Next{&ReturnToMenu};
}

}  // namespace lablox
