#include "session_trace/screen_sessions.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "platform/headless/capture_printer.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/memory_address_store.h"
#include "platform/headless/tone_recorder.h"
#include "platform/machine.h"
#include "program/program.h"
#include "session_trace/trace_text.h"

namespace lablox::trace {

namespace {

// A key of a script: untimed keys come when the program waits for a key; a timed one
// when the clock reaches its time (a wait that polls, as the closing credits' does).
struct ScriptKey {
  Key key;
  std::optional<double> at;
};
using Script = std::vector<ScriptKey>;

Script T(std::string_view typed) {
  Script keys;
  for (char c : typed) keys.push_back({Key::Char(static_cast<std::uint8_t>(c)), std::nullopt});
  return keys;
}
Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Script K(Key key) {
  return {{key, std::nullopt}};
}
Script F(int n) {
  return K(Key::Extended(static_cast<std::uint8_t>(scan::kF1 - 1 + n)));
}
const Script kDown = K(Key::Extended(scan::kDown));
const Script kUp = K(Key::Extended(scan::kUp));
const Script kEsc = K(Key::Char(kEscChar));
const Script kEnter = K(Key::Char(kEnterChar));
const Script kF11 = K(Key::Extended(scan::kF11));
// The closing credits' last wait polls the keyboard: its key is pressed once the screen
// shows that wait (see RunOne), whatever the clock says then.
const Script kCreditsKey = {};

// The addresses typed into the form: the 4.0 x 2.0 label has the Notation too.
const Script kFullAddress =
    T("Ada Lovelace\rAnalytical Engines\rResearch\r12 Main Street\rSpringfield\r") +
    T("il627011234Personal\r");
const Script kShortAddress = T("Ann Smith\rAcme\r\r1 Elm Road\rTown\rIL62701\r\r");
const Script kDoubleAddress = T("Bob Jones\r\r\r9 Oak Lane\rVillage\rNY10001\r\r");

// A printer that takes every byte and, the first time a byte sequence has gone out,
// presses keys at once, as a user would while a label prints.
class PressingPrinter : public CapturePrinter {
 public:
  explicit PressingPrinter(HeadlessBackend& backend) : backend_(backend) {}
  void PressAfter(std::string trigger, std::vector<Key> keys) {
    trigger_ = std::move(trigger);
    keys_ = std::move(keys);
  }
  PrinterStatus Take(std::span<const std::uint8_t> bytes, std::size_t& accepted) override {
    const PrinterStatus status = CapturePrinter::Take(bytes, accepted);
    if (trigger_.empty() || pressed_) return status;
    seen_.append(bytes.begin(), bytes.begin() + static_cast<long>(accepted));
    if (seen_.find(trigger_) != std::string::npos) {
      pressed_ = true;
      for (const Key& k : keys_) backend_.AddKey(k, backend_.Now());
    }
    return status;
  }

 private:
  HeadlessBackend& backend_;
  std::string trigger_;
  std::vector<Key> keys_;
  std::string seen_;
  bool pressed_ = false;
};

struct ScreenSession {
  const char* name;
  Script keys;
  bool monochrome = false;
  const char* command_tail = "";
  bool return_address = true;
  bool address_book = false;
  std::string press_after = {};  // printer bytes after which press_keys are pressed
  std::vector<Key> press_keys = {};
  std::optional<PrinterStatus> printer_fails = std::nullopt;  // after fail_after bytes
  std::size_t fail_after = 0;
};

std::vector<ScreenSession> Sessions() {
  const Key esc = Key::Char(kEscChar);
  return {
      // 4.0 x 2.0: two labels, more of the same address, then no and no to the credits.
      {"size1-more-labels",
       kEnter + kFullAddress + T("2\r ") + T("y") + T("1\r ") + T("nn") + kCreditsKey},
      // 4.0 x 1.5: a label, then a different address (an empty form), Esc to the menu,
      // Esc on the menu to the credits.
      {"size2-other-address",
       kDown + kEnter + kShortAddress + T("1\r ") + T("ny") + kEsc + kEsc + kCreditsKey},
      // 3.5 x 1.0 double with the rule of dashes: three labels, no and edit the address,
      // print it again, then no and no.
      {"size3-edit-rule",
       kDown + kDown + kEnter + kDoubleAddress + T("3\r ") + T("ne") + T("\r\r\r\r\r\r\r\r") +
           T("1\r ") + T("nn") + kCreditsKey,
       false, "/R"},
      // F1 in the form of each size and after each continue prompt, F10 to end.
      {"help-pages", kEnter + F(1) + T(" ") + kEsc + kDown + kEnter + F(1) + T(" ") +
                         kShortAddress + T("1\r ") + T("ny") + F(1) + T(" ") + kEsc + kDown +
                         kDown + kEnter + F(1) + T(" ") + F(10) + kCreditsKey},
      // F2 to F9 on the menu (F3 and F4 there and back), a label printed bold, single
      // strike and silent, F8 at the alignment prompt, F10 from the form.
      {"function-keys", F(2) + F(3) + F(3) + F(4) + F(4) + F(5) + F(5) + F(6) + F(7) + F(8) + F(9) +
                            F(5) + kDown + kEnter + kShortAddress + T("1\r") + F(8) + T(" ") +
                            T("ny") + F(10) + kCreditsKey},
      // Nine labels asked for, Esc as the first one ends: back to the form, Esc to the
      // menu, F10.
      {"stopped-run",
       kDown + kEnter + kShortAddress + T("9\r ") + kEsc + F(10) + kCreditsKey,
       false,
       "",
       true,
       false,
       "\x0C",
       {esc}},
      // Esc at the alignment prompt and at the continue prompt: the menu at once.
      {"prompt-escapes", kEnter + kFullAddress + T("1\r") + kEsc + kEnter + kFullAddress +
                             T("1\r ") + kEsc + F(10) + kCreditsKey},
      // The program information screen and back.
      {"program-info", kDown + kDown + kDown + kEnter + T(" ") + T(" ") + T(" ") + T(" ") + kUp +
                           kEnter + kEsc + F(10) + kCreditsKey},
      // The monochrome display: one label, no and no.
      {"monochrome", kEnter + kFullAddress + T("1\r ") + T("nn") + kCreditsKey, true},
      // No RETADDRS.TXT: the first run ends the program with status 1.
      {"no-return-address", kDown + kEnter + kShortAddress + T("1\r "), false, "", false},
      // A printer that stops taking bytes part way through the label job.
      {"printer-not-ready",
       kDown + kEnter + kShortAddress + T("2\r ") + T("nn") + kCreditsKey,
       false,
       "",
       true,
       false,
       "",
       {},
       PrinterStatus::kNotReady,
       40},
      // The address book: an address printed is kept, and F11 picks it for the next.
      {"address-book",
       kDown + kEnter + kShortAddress + T("1\r ") + T("ny") + kF11 + kEnter +
           T("\r\r\r\r\r\r\r\r") + T("1\r ") + T("nn") + kCreditsKey,
       false, "", true, true},
  };
}

std::string Hex2(unsigned value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02x", value & 0xFF);
  return text;
}

// Each frame as what changed since the frame before: its number, the clock, the cursor,
// the palette, and the rows that changed, as character and attribute pairs.
class FrameRecorder {
 public:
  void Record(const Screen& s, double now) {
    ++frames_;
    char line[96];
    std::snprintf(line, sizeof line,
                  "frame %d t=%.6f cursor=%d,%d,%d shape=%d-%d attr=%02x pal=", frames_, now,
                  s.CursorRow(), s.CursorCol(), s.CursorShown() ? 1 : 0, s.GetCursorShape().start,
                  s.GetCursorShape().end, s.CurrentAttribute());
    text_ += line;
    for (std::uint8_t p : s.GetPalette()) text_ += Hex2(p);
    text_ += "\n";
    for (int r = 1; r <= kRows; ++r) {
      std::string row;
      bool changed = false;
      for (int c = 1; c <= kCols; ++c) {
        const Cell cell = s.At(r, c);
        Cell& before = last_[static_cast<std::size_t>((r - 1) * kCols + c - 1)];
        changed = changed || !(cell == before);
        before = cell;
        row += Hex2(cell.ch) + Hex2(cell.attr);
      }
      if (changed) text_ += "  row " + std::to_string(r) + " " + row + "\n";
    }
  }
  const std::string& text() const { return text_; }
  int frames() const { return frames_; }

 private:
  std::array<Cell, kRows * kCols> last_{};
  std::string text_;
  int frames_ = 0;
};

// The screen's text, rows with something on them, for the golden file's head: characters
// outside printable ASCII (the box lines) as '.'.
std::vector<std::string> ScreenLines(const Screen& s) {
  std::vector<std::string> lines;
  for (int r = 1; r <= kRows; ++r) {
    std::string row;
    for (int c = 1; c <= kCols; ++c) {
      const std::uint8_t ch = s.At(r, c).ch;
      row += (ch >= 0x20 && ch < 0x7F) ? static_cast<char>(ch) : '.';
    }
    row.erase(row.find_last_not_of(' ') + 1);
    if (!row.empty()) lines.push_back((r < 10 ? "0" : "") + std::to_string(r) + " " + row);
  }
  return lines;
}

// A session whose script has gone wrong (a polling wait for a key that never comes) is
// stopped rather than left to run: what it did still goes in the trace.
struct Runaway {};
constexpr int kFrameLimit = 100000;

bool ShowsCreditsWait(const Screen& s) {
  const std::string_view wanted = " PRESS any key to go to DOS ";
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (s.At(23, 27 + static_cast<int>(i)).ch != static_cast<std::uint8_t>(wanted[i])) {
      return false;
    }
  }
  return true;
}

SessionTrace RunOne(const ScreenSession& session, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  if (session.return_address) {
    std::ofstream(folder / "RETADDRS.TXT", std::ios::binary)
        << "Trace Office\r\n1 Sender Street\r\n\"Springfield, IL 62701\"\r\n";
  }
  HeadlessBackend backend(session.monochrome);
  PressingPrinter printer(backend);
  if (!session.press_after.empty()) printer.PressAfter(session.press_after, session.press_keys);
  if (session.printer_fails) printer.FailWith(*session.printer_fails, session.fail_after);
  ToneRecorder tones;
  MemoryAddressStore book;
  Machine machine(MachineParts{backend,
                               printer,
                               tones,
                               folder,
                               session.command_tail,
                               1,
                               nullptr,
                               {},
                               session.address_book ? &book : nullptr});
  Program program(machine);
  FrameRecorder frames;
  bool credits_key = false;
  backend.OnFrame([&](const Screen& s) {
    frames.Record(s, backend.Now());
    if (frames.frames() > kFrameLimit) throw Runaway{};
    if (!credits_key && ShowsCreditsWait(s)) {
      credits_key = true;
      backend.AddKey(Key::Char(' '), backend.Now());
    }
  });
  for (const ScriptKey& k : session.keys) backend.AddKey(k.key, k.at);

  std::string ending = "the script was used up";
  try {
    RunProgram(program);
  } catch (const ScriptEnded&) {
  } catch (const Runaway&) {
    ending = "stopped after " + std::to_string(kFrameLimit) + " frames";
  } catch (const ProgramEnd& end) {
    ending = "ended with status " + std::to_string(end.status);
    // The message names the session's folder, which is another each run.
    if (!end.message.empty()) ending += ": " + Replaced(end.message, folder.string(), "$DIR");
    ending = Replaced(ending, "\n", " / ");
  }

  SessionTrace trace;
  trace.name = session.name;
  trace.parts["frames"] = frames.text();
  std::string tone_text;
  for (const Tone& t : tones.tones()) {
    char line[80];
    std::snprintf(line, sizeof line, "%.4f Hz at %.6f for %.6f\n", t.frequency, t.start,
                  t.duration);
    tone_text += line;
  }
  trace.parts["tones"] = tone_text;
  const std::vector<std::uint8_t>& bytes = printer.bytes();
  trace.parts["printer"] = HexLines(std::string(bytes.begin(), bytes.end()));
  trace.head.push_back(ending + "; " + std::to_string(frames.frames()) + " frames, " +
                       std::to_string(tones.tones().size()) + " tones, " +
                       std::to_string(bytes.size()) + " printer bytes");
  for (const std::string& line : ScreenLines(machine.screen())) trace.head.push_back(line);
  return trace;
}

}  // namespace

std::vector<SessionTrace> RunScreenSessions(const std::filesystem::path& work) {
  std::vector<SessionTrace> traces;
  for (const ScreenSession& session : Sessions()) {
    traces.push_back(RunOne(session, work / session.name));
  }
  return traces;
}

}  // namespace lablox::trace
