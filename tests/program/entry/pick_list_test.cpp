// The address book in the addressee form: F11 and Alt+A open the pick list, its screen
// and keys, the screen put back afterwards, and the keys doing nothing elsewhere or
// without a book; and the addresses the print runs put into the book.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/headless/capture_printer.h"
#include "platform/headless/memory_address_store.h"
#include "program/stages.h"
#include "support/headless_pc.h"
#include "support/key_script.h"
#include "support/snapshot.h"
#include "support/temp_folder.h"

namespace lablox::test {
namespace {

constexpr Key kF11 = Key::Extended(scan::kF11);
constexpr Key kAltA = Key::Extended(scan::kAltA);
constexpr Key kPgUp = Key::Extended(scan::kPgUp);
constexpr Key kPgDn = Key::Extended(scan::kPgDn);

constexpr std::uint8_t kBoxColours = 0x78;        // 8 on 7, as the menu box
constexpr std::uint8_t kHighlight = 0x07;         // 7 on 0
constexpr int kFirstLine = 7;                     // of the list, rows 7 to 15
constexpr int kLineCol = 14;                      // inside the frame at column 13
constexpr std::uint8_t kFieldTextColours = 0x20;  // 0 on 2
constexpr std::uint8_t kPanelColours = 0x70;      // 0 on 7
constexpr std::uint8_t kEditColours = 0x60;       // 0 on 6

BookAddress Address(std::string name, std::string company, std::string city) {
  BookAddress a;
  a.fields = {std::move(name), std::move(company), "", "", std::move(city), "IL", "62704", "", ""};
  return a;
}

BookAddress Ann() {
  BookAddress a;
  a.fields = {"Ann Lee", "Acme",  "Sales", "1 Main St", "Springfield",
              "IL",      "62704", "1234",  "Fragile"};
  return a;
}

PcSetup WithBook(AddressStore* store, const std::filesystem::path& folder = ".") {
  PcSetup setup = InFolder(folder);
  setup.address_store = store;
  return setup;
}

// Ann printed three times, Bob twice, Cy once: the list's order.
void FillBook(AddressStore& store) {
  for (int i = 0; i < 3; ++i) store.Put(Ann(), true);
  for (int i = 0; i < 2; ++i) store.Put(Address("Bob Roe", "Roe & Sons", "Shelbyville"), true);
  store.Put(Address("Cy Wu", "Acme", "Capital City"), true);
}

// The form run as a stage on its own, on a headless PC with the book (or without one).
struct FormWithBook {
  explicit FormWithBook(const Script& keys, bool with_book = true, int label_size = 1,
                        void (*more)(MemoryAddressStore&) = nullptr) {
    if (with_book) FillBook(store);
    if (more) more(store);
    pc.emplace(WithBook(with_book ? &store : nullptr));
    pc->program.s.LabelSize = label_size;
    pc->Keys(keys);
    try {
      next = AddresseeForm(pc->program).run;
    } catch (const ScriptEnded&) {
    }
  }
  Snapshot Screen() const { return Snapshot::Of(pc->machine.screen()); }
  std::string Line(int i) const {
    std::string text = pc->Text(kFirstLine + i, kLineCol, 55);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  std::string Name(int i) const {
    std::string name = pc->Text(kFirstLine + i, kLineCol, 21);
    return name.substr(0, name.find_last_not_of(' ') + 1);
  }
  // The names in the list, top to bottom.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // An empty line ends the list, as does the line that says there is none.
    for (int i = 0; i < 9 && !Line(i).empty() && Line(i).rfind("  ", 0) != 0; ++i) {
      names.push_back(Name(i));
    }
    return names;
  }
  // The row of the highlight, or 0.
  int HighlightRow() const {
    for (int r = kFirstLine; r < kFirstLine + 9; ++r) {
      if (pc->AllAttr(r, kLineCol, r, kLineCol + 54, kHighlight)) return r;
    }
    return 0;
  }
  MemoryAddressStore store;
  std::optional<HeadlessPc> pc;
  StageFn next = nullptr;
};

TEST(PickList, ShowsTheBookOverThePanelInTheMenuBoxLook) {
  FormWithBook before({});
  FormWithBook open({kF11});
  HeadlessPc& pc = *open.pc;
  // The double frame with its two rules, as the menu box draws it.
  EXPECT_EQ(pc.Text(4, 13, 1), "\xC9");
  EXPECT_EQ(pc.Text(4, 14, 55), std::string(55, '\xCD'));
  EXPECT_EQ(pc.Text(4, 69, 1), "\xBB");
  EXPECT_EQ(pc.Text(6, 13, 1) + pc.Text(6, 69, 1), "\xCC\xB9");
  EXPECT_EQ(pc.Text(16, 13, 1) + pc.Text(16, 69, 1), "\xCC\xB9");
  EXPECT_EQ(pc.Text(10, 13, 1) + pc.Text(10, 69, 1), "\xBA\xBA");
  EXPECT_EQ(pc.Text(18, 13, 1) + pc.Text(18, 69, 1), "\xC8\xBC");
  EXPECT_TRUE(pc.AllAttr(4, 13, 4, 69, kBoxColours));
  EXPECT_TRUE(pc.AllAttr(5, 13, 17, 13, kBoxColours));
  // The text looked for, empty: the cursor after "Find: ".
  EXPECT_EQ(pc.Text(5, 14, 6), "Find: ");
  EXPECT_EQ(pc.machine.screen().CursorRow(), 5);
  EXPECT_EQ(pc.machine.screen().CursorCol(), 20);
  EXPECT_TRUE(pc.machine.screen().CursorShown());
  // One line an entry, Name, Company and City, the first highlighted.
  EXPECT_EQ(open.Line(0), "Ann Lee               Acme               Springfield");
  EXPECT_EQ(open.Line(1), "Bob Roe               Roe & Sons         Shelbyville");
  EXPECT_EQ(open.Line(2), "Cy Wu                 Acme               Capital City");
  EXPECT_EQ(open.HighlightRow(), kFirstLine);
  EXPECT_TRUE(pc.AllAttr(8, 14, 15, 68, kBoxColours));
  EXPECT_NE(pc.Text(17, 14, 55).find("Enter fills the form  Del removes  Esc goes back"),
            std::string::npos);
  // Outside the box the form is as it was.
  const Snapshot a = before.Screen();
  const Snapshot b = open.Screen();
  for (const auto& [row, col] : a.Differences(b)) {
    EXPECT_TRUE(row >= 4 && row <= 18 && col >= 13 && col <= 69) << row << "," << col;
  }
}

TEST(PickList, TheScreenComesBackCellForCell) {
  struct Case {
    const char* what;
    Script before;
    Script list;  // keys in the list, the last one closing it without a pick
  } cases[] = {
      {"F11 and Esc", {}, {kF11, kEsc}},
      {"Alt+A and Esc", {}, {kAltA, kEsc}},
      {"typed into the field first", T("An"), Script{kF11} + T("x") + kBackspace + kDown + kEsc},
      {"on the Company field", T("Ann\r"), Script{kF11, kEnd, kUp, kEsc}},
      {"F1 help over the list", T("A"), Script{kF11, F(1), kEnter, kEsc}},
      {"Del answered No", {}, Script{kF11, kDel, Key::Char('n'), kEsc}},
      {"nothing matches", {}, Script{kF11} + T("zzz") + kEsc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormWithBook without(c.before);
    FormWithBook with(c.before + c.list);
    const Snapshot a = without.Screen();
    const Snapshot b = with.Screen();
    EXPECT_TRUE(a.Differences(b).empty()) << a.Differences(b).size() << " cells differ";
    EXPECT_EQ(a.cursor_row, b.cursor_row);
    EXPECT_EQ(a.cursor_col, b.cursor_col);
    EXPECT_EQ(a.shown, b.shown);
    EXPECT_EQ(a.attr, b.attr);
    EXPECT_EQ(without.pc->machine.screen().GetCursorShape(),
              with.pc->machine.screen().GetCursorShape());
    EXPECT_EQ(without.pc->program.s.AddressLines, with.pc->program.s.AddressLines);
    EXPECT_EQ(with.store.size(), 3u);
  }
}

TEST(PickList, TheFieldsTextStartsTheSearchAndTypingNarrowsIt) {
  struct Case {
    const char* what;
    Script keys;
    std::string find;
    std::vector<std::string> names;
  } cases[] = {
      {"an empty field: all, most printed first", {kF11}, "", {"Ann Lee", "Bob Roe", "Cy Wu"}},
      {"typed in the list", Script{kF11} + T("acme"), "acme", {"Ann Lee", "Cy Wu"}},
      {"and taken back",
       Script{kF11} + T("acme") + kBackspace + kBackspace + kBackspace + kBackspace,
       "",
       {"Ann Lee", "Bob Roe", "Cy Wu"}},
      {"the Name field's text", T("SHEL") + kF11, "SHEL", {"Bob Roe"}},
      {"the Company field's text", T("x\rroe") + kF11, "roe", {"Bob Roe"}},
      {"the City's, blanks around it aside", T("\r\r\r\r cap  ") + kF11, "cap", {"Cy Wu"}},
      {"Alt+A", T("cy") + kAltA, "cy", {"Cy Wu"}},
      {"nothing matches", Script{kF11} + T("zzz"), "zzz", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormWithBook form(c.keys);
    EXPECT_EQ(form.pc->Text(5, 14, 6 + static_cast<int>(c.find.size()) + 1),
              "Find: " + c.find + " ");
    EXPECT_EQ(form.Names(), c.names);
    if (c.names.empty()) {
      EXPECT_EQ(form.Line(0), "  No address matches");
      EXPECT_EQ(form.HighlightRow(), 0);
    }
  }
  // An empty book says so.
  MemoryAddressStore none;
  HeadlessPc pc(WithBook(&none));
  pc.program.s.LabelSize = 1;
  pc.Keys({kF11});
  EXPECT_THROW(AddresseeForm(pc.program), ScriptEnded);
  EXPECT_EQ(pc.Text(kFirstLine, kLineCol, 27), "  The address book is empty");
}

TEST(PickList, UpDownPageHomeAndEndMoveTheHighlight) {
  struct Case {
    Script keys;
    std::string top;  // the first line in view
    int row;          // the highlight's
    std::string highlighted;
  } cases[] = {
      {{kF11}, "Name 01", 7, "Name 01"},
      {{kF11, kDown, kDown}, "Name 01", 9, "Name 03"},
      {{kF11, kUp}, "Name 01", 7, "Name 01"},
      {{kF11, kEnd}, "Name 12", 15, "Name 20"},
      {{kF11, kEnd, kDown}, "Name 12", 15, "Name 20"},
      {{kF11, kEnd, kHome}, "Name 01", 7, "Name 01"},
      {{kF11, kPgDn}, "Name 02", 15, "Name 10"},
      {{kF11, kPgDn, kPgDn, kPgDn}, "Name 12", 15, "Name 20"},
      {{kF11, kEnd, kPgUp}, "Name 11", 7, "Name 11"},
      {{kF11, kEnd, kPgUp, kPgUp, kPgUp}, "Name 01", 7, "Name 01"},
  };
  for (const Case& c : cases) {
    MemoryAddressStore store;
    // Name 01 printed most, Name 20 least.
    for (int i = 1; i <= 20; ++i) {
      const std::string name = (i < 10 ? "Name 0" : "Name ") + std::to_string(i);
      for (int n = 0; n <= 20 - i; ++n) store.Put(Address(name, "", ""), true);
    }
    HeadlessPc pc(WithBook(&store));
    pc.program.s.LabelSize = 2;
    pc.Keys(c.keys);
    EXPECT_THROW(AddresseeForm(pc.program), ScriptEnded);
    SCOPED_TRACE(c.highlighted);
    EXPECT_EQ(pc.Text(kFirstLine, kLineCol, 7), c.top);
    EXPECT_TRUE(pc.AllAttr(c.row, kLineCol, c.row, kLineCol + 54, kHighlight));
    EXPECT_EQ(pc.Text(c.row, kLineCol, 7), c.highlighted);
  }
}

TEST(PickList, EnterFillsTheNineFieldsAndGoesToTheName) {
  // On the Dept. field, with other text typed before.
  FormWithBook form(T("Zed Zimmerman\r\r") + Script{kF11, kEnter});
  const HeadlessPc& pc = *form.pc;
  const State& s = pc.program.s;
  for (std::size_t k = 1; k <= 9; ++k) EXPECT_EQ(s.AddressLines[k], Ann().fields[k - 1]) << k;
  EXPECT_EQ(s.CurrentField, 1);
  EXPECT_EQ(s.FieldRow, 8);
  EXPECT_EQ(s.FieldCol, 31);
  EXPECT_EQ(pc.machine.screen().CursorRow(), 8);
  EXPECT_EQ(pc.machine.screen().CursorCol(), 31);
  // The Name being edited; every other field as on a form just drawn: its text in black
  // on green, the rest of its cells blank on the panel.
  EXPECT_EQ(pc.Text(8, 31, 26), "Ann Lee" + std::string(19, ' '));
  EXPECT_TRUE(pc.AllAttr(8, 31, 8, 56, kEditColours));
  struct Shown {
    int row, col, width;
    std::string text;
  } shown[] = {{9, 31, 26, "Acme"},         {10, 31, 26, "Sales"},  {11, 31, 26, "1 Main St"},
               {12, 31, 17, "Springfield"}, {13, 31, 2, "IL"},      {13, 43, 5, "62704"},
               {13, 51, 4, "1234"},         {15, 37, 16, "Fragile"}};
  for (const Shown& f : shown) {
    const int n = static_cast<int>(f.text.size());
    EXPECT_EQ(pc.Text(f.row, f.col, f.width), f.text + std::string(f.width - n, ' ')) << f.text;
    EXPECT_TRUE(pc.AllAttr(f.row, f.col, f.row, f.col + n - 1, kFieldTextColours)) << f.text;
    if (n < f.width) {
      EXPECT_TRUE(pc.AllAttr(f.row, f.col + n, f.row, f.col + f.width - 1, kPanelColours))
          << f.text;
    }
  }
  // The form goes on as ever: through the fields to the print stage, with the city line.
  FormWithBook done(T("Zed\r\r") + Script{kF11, kEnter} + Enters(9));
  EXPECT_EQ(done.next, &RunPrintJob);
  EXPECT_EQ(done.pc->program.s.AddressLines[10], "Springfield IL 62704-1234");
  // Enter on an empty list picks nothing.
  FormWithBook nothing(T("Zed") + Script{kF11} + T("qq") + kEnter);
  EXPECT_EQ(nothing.pc->Text(4, 13, 1), "\xC9");
  EXPECT_EQ(nothing.pc->program.s.AddressLines[1], "");
}

// An entry another program wrote, which the form cannot hold: its Name and City have
// letters code page 437 lacks, shown as "?"; never printed, so it is listed last.
void AddLukasz(MemoryAddressStore& store) {
  store.PutBeyondForm(Address("?ukasz Nowak", "Acme", "Krak?w"),
                      {"Łukasz Nowak", "Acme", "", "", "Kraków", "IL", "62704", "", ""});
}

TEST(PickList, AnEntryTheFormCannotHoldIsMarkedAndEnterSaysItPrintsWithMergeBook) {
  const Script list = Script{kF11, kEnd};
  FormWithBook open(list, true, 1, &AddLukasz);
  // Its stand-ins and the mark in the Name column's last place; the others have none.
  EXPECT_EQ(open.Line(3), "?ukasz Nowak        * Acme               Krak?w");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(open.pc->Text(kFirstLine + i, kLineCol + 20, 1), " ") << i;
  EXPECT_EQ(open.HighlightRow(), kFirstLine + 3);

  // Enter says so in the footer, and the list stays with the form untouched.
  FormWithBook told(list + kEnter, true, 1, &AddLukasz);
  const HeadlessPc& pc = *told.pc;
  EXPECT_NE(pc.Text(17, 14, 55).find("* Not for the form: it prints with --merge-book"),
            std::string::npos)
      << pc.Text(17, 14, 55);
  EXPECT_EQ(pc.Text(4, 13, 1), "\xC9");
  EXPECT_EQ(told.HighlightRow(), kFirstLine + 3);
  for (std::size_t k = 1; k <= 9; ++k) EXPECT_EQ(pc.program.s.AddressLines[k], "") << k;

  // The next key brings the hint back; another entry still fills the form.
  FormWithBook after(list + kEnter + kUp, true, 1, &AddLukasz);
  EXPECT_NE(after.pc->Text(17, 14, 55).find("Enter fills the form  Del removes  Esc goes back"),
            std::string::npos);
  FormWithBook picked(list + kEnter + kUp + kEnter, true, 1, &AddLukasz);
  EXPECT_EQ(picked.pc->program.s.AddressLines[1], "Cy Wu");
  // Esc after it leaves the form as it was.
  FormWithBook left(list + kEnter + kEsc, true, 1, &AddLukasz);
  EXPECT_EQ(left.pc->program.s.AddressLines[1], "");
  EXPECT_NE(left.pc->Text(4, 13, 1), "\xC9");
}

TEST(PickList, EscLeavesTheFormAsItWas) {
  // The editor goes on where it stood, in the mode it was in.
  FormWithBook form(T("Ana") + Script{kLeft, kIns, kF11, kDown, kEsc} + T("n\r"));
  EXPECT_EQ(form.pc->program.s.AddressLines[1], "Anna");
  EXPECT_EQ(form.pc->program.s.FieldRow, 9);
  // Alt+R still brings back the text the field had when its edit began.
  FormWithBook restore(T("Ann") + Script{kF11, kEsc, kAltR, kEnter});
  EXPECT_EQ(restore.pc->program.s.AddressLines[1], "");
}

TEST(PickList, DelAsksAndRemovesOnYes) {
  FormWithBook asking({kF11, kDown, kDel});
  EXPECT_NE(asking.pc->Text(17, 14, 55).find("Remove this address? (Y/N)"), std::string::npos);
  EXPECT_FALSE(asking.pc->machine.screen().CursorShown());

  FormWithBook no({kF11, kDown, kDel, Key::Char('n')});
  EXPECT_EQ(no.store.size(), 3u);
  EXPECT_EQ(no.Names(), (std::vector<std::string>{"Ann Lee", "Bob Roe", "Cy Wu"}));
  EXPECT_NE(no.pc->Text(17, 14, 55).find("Enter fills the form"), std::string::npos);

  // Other keys wait for the answer.
  FormWithBook yes({kF11, kDown, kDel, Key::Char('x'), kDown, Key::Char('Y')});
  EXPECT_EQ(yes.store.size(), 2u);
  EXPECT_EQ(yes.Names(), (std::vector<std::string>{"Ann Lee", "Cy Wu"}));
  EXPECT_EQ(yes.HighlightRow(), kFirstLine + 1);
  EXPECT_TRUE(yes.store.Find("Bob").empty());

  FormWithBook last({kF11, kEnd, kDel, Key::Char('y')});
  EXPECT_EQ(last.Names(), (std::vector<std::string>{"Ann Lee", "Bob Roe"}));
  EXPECT_EQ(last.HighlightRow(), kFirstLine + 1);

  FormWithBook all(Script{kF11} + Script{kDel, Key::Char('y'), kDel, Key::Char('y')} +
                   Script{kDel, Key::Char('y'), kDel, Key::Char('y')});
  EXPECT_EQ(all.store.size(), 0u);
  EXPECT_EQ(all.Line(0), "  The address book is empty");

  // Removed while narrowed: what is left of the narrowed list stays.
  FormWithBook narrowed(Script{kF11} + T("acme") + Script{kDel, Key::Char('y')});
  EXPECT_EQ(narrowed.Names(), std::vector<std::string>{"Cy Wu"});
  EXPECT_EQ(narrowed.pc->Text(5, 14, 10), "Find: acme");
}

TEST(PickList, WithoutTheBookTheKeysDoNothing) {
  FormWithBook plain(T("An") + T("n\r"), false);
  FormWithBook pressed(T("An") + Script{kF11, kAltA} + T("n\r"), false);
  EXPECT_TRUE(plain.Screen().Differences(pressed.Screen()).empty());
  EXPECT_EQ(pressed.pc->program.s.AddressLines[1], "Ann");
  EXPECT_EQ(pressed.pc->machine.screen().CursorCol(), plain.pc->machine.screen().CursorCol());
  EXPECT_TRUE(pressed.pc->tones.tones() == plain.pc->tones.tones());
}

// The whole program on a headless PC with a book and a return address.
struct ProgramWithBook {
  explicit ProgramWithBook(const Script& keys, PrinterPort* port = nullptr) {
    folder.Write("RETADDRS.TXT", "From here\r\n");
    const PcSetup setup = WithBook(&store, folder.path());
    if (port) {
      pc.emplace(*port, setup);
    } else {
      pc.emplace(setup);
    }
    pc->Keys(keys);
    pc->Run();
  }
  TempFolder folder{"book-program"};
  MemoryAddressStore store;
  std::optional<HeadlessPc> pc;
};

// Label size 2, an address in its eight fields, then to the quantity prompt.
const Script kAda = Script{kDown, kEnter} + T("Ada\r\r\r\r") + T("Town\rIL62701\r");

TEST(PickList, OutsideTheFormTheKeysAreKeysLikeAnyOther) {
  // Elsewhere F11 does what F12 does, and Alt+A what Alt+B does: what each screen does
  // with a key it has no use for (the alignment prompt prints, say).
  constexpr Key kF12 = Key::Extended(scan::kF12);
  constexpr Key kAltB = Key::Extended(48);
  struct Case {
    const char* what;
    Script to;
  } cases[] = {
      {"the label-size menu", {}},
      {"the quantity prompt", kAda},
      {"the alignment prompt", kAda + T("2\r")},
      {"the continue prompts", kAda + T("1\r ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [key, other] : {std::pair{kF11, kF12}, std::pair{kAltA, kAltB}}) {
      ProgramWithBook pressed(c.to + key);
      ProgramWithBook like(c.to + other);
      EXPECT_TRUE(Snapshot::Of(pressed.pc->machine.screen())
                      .Differences(Snapshot::Of(like.pc->machine.screen()))
                      .empty());
      EXPECT_EQ(pressed.pc->printer.bytes(), like.pc->printer.bytes());
      EXPECT_TRUE(pressed.pc->tones.tones() == like.pc->tones.tones());
      EXPECT_NE(pressed.pc->Text(4, 13, 1), "\xC9");
    }
  }
}

TEST(PickList, APrintRunPutsItsAddressInTheBookOnce) {
  ProgramWithBook once(kAda + T("3\r "));
  const std::vector<BookEntry> entries = once.store.Find("");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].address.fields,
            (std::array<std::string, 9>{"Ada", "", "", "", "Town", "IL", "62701", "", ""}));
  EXPECT_EQ(entries[0].times_printed, 1);

  // More labels for the same address: a second run.
  ProgramWithBook twice(kAda + T("1\r ") + T("y") + T("1\r "));
  EXPECT_EQ(twice.store.Find("Ada").at(0).times_printed, 2);

  // No label: nothing goes in.
  ProgramWithBook none(kAda + kEsc);
  EXPECT_EQ(none.store.size(), 0u);

  // A printer that takes nothing printed no label of it.
  CapturePrinter refusing;
  refusing.FailWith(PrinterStatus::kNotReady);
  ProgramWithBook refused(kAda + T("2\r "), &refusing);
  EXPECT_EQ(refused.store.size(), 0u);
}

TEST(PickList, AnAddressPrintedIsPickedBackAndPrintedAgain) {
  // Print Ada, ask for a different address, pick Ada from the book and print again.
  ProgramWithBook session(kAda + T("1\r ") + T("ny") + Script{kF11, kEnter} + Enters(8) +
                          T("1\r "));
  const std::string sent(session.pc->printer.bytes().begin(), session.pc->printer.bytes().end());
  const std::size_t first = sent.find("Ada");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(sent.find("Ada", first + 1), std::string::npos);
  EXPECT_EQ(session.store.Find("Ada").at(0).times_printed, 2);
  EXPECT_EQ(session.store.size(), 1u);
  // The two labels are byte for byte the same.
  ProgramWithBook typed(kAda + T("1\r ") + T("ny") + T("Ada\r\r\r\rTown\rIL62701\r") + T("1\r "));
  EXPECT_EQ(session.pc->printer.bytes(), typed.pc->printer.bytes());
}

}  // namespace
}  // namespace lablox::test
