#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/deadline.h"
#include "platform/terminal/csi_keys.h"

namespace lablox {
namespace {

using Keys = std::vector<Key>;

constexpr Key C(std::uint8_t c) {
  return Key::Char(c);
}
constexpr Key E(std::uint8_t scan_code) {
  return Key::Extended(scan_code);
}

std::string Show(const Keys& keys) {
  std::string out;
  for (Key k : keys) {
    out += k.IsExtended() ? "[0;" + std::to_string(k.scan) + "]" : "[" + std::to_string(k.ch) + "]";
  }
  return out;
}

std::string Escaped(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    if (b == 0x1b) {
      out += "\\e";
    } else if (b < 0x20 || b >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// Feeds the pieces a few milliseconds apart (inside the escape delay), then lets the delay
// run out.
Keys Decode(const std::vector<std::string>& pieces, KeyDecoder decoder = KeyDecoder()) {
  double now = 0;
  for (const std::string& piece : pieces) {
    decoder.Feed(piece, now);
    now += 0.002;
  }
  decoder.Expire(now + 1);
  Keys keys;
  decoder.Take(keys);
  return keys;
}

struct Case {
  std::string bytes;
  Keys keys;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // Characters and control keys.
      {"a", {C('a')}},
      {" ~Z9", {C(' '), C('~'), C('Z'), C('9')}},
      {"\r", {C(13)}},
      {"\n", {C(13)}},
      {"\x7f", {C(8)}},
      {"\x08", {C(8)}},
      {"\t", {C(9)}},
      {"\x01\x13\x1a", {C(1), C(19), C(26)}},
      {"\x1b", {C(27)}},
      {std::string(1, '\0'), {}},
      // UTF-8: CP437 characters by their code; the rest are refused as unprintable, a run
      // of them once; malformed bytes dropped.
      {"\xc3\xa9", {C(130)}},
      {"\xe2\x95\x94\xe2\x95\x90", {C(201), C(205)}},
      {"\xc2\xa0\xc3\x9f", {C(255), C(225)}},
      {"\xf0\x9f\x98\x80"
       "a",
       {E(scan::kUnprintable), C('a')}},
      {"\xe2\x82\xac", {E(scan::kUnprintable)}},  // euro sign
      {"\xe2\x98\xba", {E(scan::kUnprintable)}},  // the glyph of code 1 is not Ctrl+A
      {"\xc5\x81ukasz", {E(scan::kUnprintable), C('u'), C('k'), C('a'), C('s'), C('z')}},
      {"\xc5\x81\xe2\x82\xac\xc5\x81"
       "a\xe2\x82\xac",
       {E(scan::kUnprintable), C('a'), E(scan::kUnprintable)}},
      {"\xff"
       "b",
       {C('b')}},           // never a UTF-8 byte
      {"\xc3x", {C('x')}},  // lead byte without its continuation
      {"\xed\xa0\x80"
       "c",
       {C('c')}},  // surrogate
      {"\xc0\xaf"
       "d",
       {C('d')}},  // overlong
      // Cursor keys, xterm normal and application modes.
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {E(72), E(80), E(77), E(75)}},
      {"\x1bOA\x1bOB", {E(72), E(80)}},
      {"\x1b[1;5D\x1b[1;5C", {E(115), E(116)}},
      {"\x1b[1;2A\x1b[1;2D", {E(72), E(75)}},  // Shift leaves cursor keys as they are
      {"\x1b[1;5A\x1b[1;3D\x1b[1;5B", {}},     // no DOS key
      // Home, End, Ins, Del, PgUp, PgDn in all their forms.
      {"\x1b[H\x1bOH\x1b[1~\x1b[7~", {E(71), E(71), E(71), E(71)}},
      {"\x1b[F\x1bOF\x1b[4~\x1b[8~", {E(79), E(79), E(79), E(79)}},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {E(82), E(83), E(73), E(81)}},
      {"\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~", {E(119), E(117), E(132), E(118)}},
      {"\x1b[Z", {E(15)}},
      // Function keys.
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", {E(59), E(60), E(61), E(62)}},
      {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {E(59), E(60), E(61), E(62), E(63)}},
      {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {E(64), E(65), E(66), E(67), E(68)}},
      {"\x1b[23~\x1b[24~", {E(133), E(134)}},
      {"\x1b[1;2P\x1b[1;5P\x1b[1;3P", {E(84), E(94), E(104)}},
      {"\x1b[1;2S\x1b[1;5S\x1b[1;3S", {E(87), E(97), E(107)}},
      {"\x1b[15;2~\x1b[21;5~\x1b[17;3~", {E(88), E(103), E(109)}},
      {"\x1b[1;6Q\x1b[1;7R", {E(95), E(106)}},  // Ctrl before Shift, Alt before Ctrl
      {"\x1bO2P\x1bO5Q", {E(84), E(95)}},       // older xterm modifier form
      // rxvt.
      {"\x1bOd\x1bOc", {E(115), E(116)}},
      {"\x1b[8^\x1b[7^\x1b[5^\x1b[6^", {E(117), E(119), E(132), E(118)}},
      {"\x1b[11^\x1b[15^\x1b[21^", {E(94), E(98), E(103)}},
      {"\x1b[25~\x1b[26~\x1b[28~\x1b[34~", {E(86), E(87), E(88), E(93)}},
      {"\x1b[a\x1b[d\x1b[2$\x1b[7$", {E(72), E(75), E(82), E(71)}},
      {"\x1b\x1bOP\x1b\x1b[21~", {E(104), E(113)}},  // ESC prefix as Alt
      {"\x1b\x1b[A", {}},
      // Linux console.
      {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {E(59), E(60), E(61), E(62), E(63)}},
      // Alt with letters and digits.
      {"\x1bq\x1bp\x1b"
       "a\x1bl\x1bz\x1bm",
       {E(16), E(25), E(30), E(38), E(44), E(50)}},
      {"\x1b"
       "c\x1bR\x1b"
       "C\x1br",
       {E(46), E(19), E(46), E(19)}},
      {"\x1b"
       "1\x1b"
       "9\x1b"
       "0",
       {E(59), E(67), E(68)}},  // Alt+digit stands for the function key
      {"\x1bO", {E(24)}},       // Alt+O once nothing follows
      // The keypad in application mode.
      {"\x1bOM\x1bOp\x1bOy\x1bOk", {C(13), C('0'), C('9'), C('+')}},
      // Keys among characters.
      {"a\x1b[Ab", {C('a'), E(72), C('b')}},
      {"\x1b\x1b", {C(27), C(27)}},
      {"\x1b\x1bx", {C(27), E(45)}},
  };
  return cases;
}

// What each terminal family sends for the keys LABLOX lives on.
struct FamilyCase {
  const char* family;
  std::string bytes;
  Keys keys;
};

const std::vector<FamilyCase>& FamilyCases() {
  const Key f1 = E(59), f10 = E(68), alt_c = E(46), alt_r = E(19), ctrl_left = E(115),
            ctrl_right = E(116), ctrl_end = E(117), shift_tab = E(15), ins = E(82), del = E(83),
            esc = C(27);
  static const std::vector<FamilyCase> cases = {
      {"xterm", "\x1bOP\x1b[21~", {f1, f10}},
      {"xterm", "\x1b[1;5D\x1b[1;5C\x1b[1;5F", {ctrl_left, ctrl_right, ctrl_end}},
      {"xterm", "\x1b[Z\x1b[2~\x1b[3~", {shift_tab, ins, del}},
      {"xterm metaSendsEscape",
       "\x1b"
       "c\x1br\x1b"
       "1\x1b"
       "0",
       {alt_c, alt_r, f1, f10}},
      {"xterm 8-bit meta off, Alt as ESC",
       "\x1b"
       "C\x1bR",
       {alt_c, alt_r}},
      {"xterm modifyOtherKeys", "\x1b[27;3;99~\x1b[27;3;114~", {alt_c, alt_r}},
      {"xterm modifyOtherKeys", "\x1b[27;5;97~\x1b[27;2;9~\x1b[27;3;49~", {C(1), shift_tab, f1}},
      {"VTE",
       "\x1bOP\x1b[21~\x1b[1;5D\x1b[1;5C\x1b[1;5F\x1b[Z",
       {f1, f10, ctrl_left, ctrl_right, ctrl_end, shift_tab}},
      {"konsole",
       "\x1bOP\x1b[21~\x1b[1;5D\x1b[1;5F\x1b[Z\x1b[2~\x1b[3~",
       {f1, f10, ctrl_left, ctrl_end, shift_tab, ins, del}},
      {"kitty", "\x1b[27u", {esc}},
      {"kitty",
       "\x1b[P\x1b[21~\x1b[1;5D\x1b[1;5C\x1b[1;5F",
       {f1, f10, ctrl_left, ctrl_right, ctrl_end}},
      {"kitty",
       "\x1b[9;2u\x1b[2~\x1b[3~\x1b[99;3u\x1b[114;3u",
       {shift_tab, ins, del, alt_c, alt_r}},
      {"kitty with Caps Lock and Num Lock",
       "\x1b[1;197D\x1b[21;129~\x1b[27;65u",
       {ctrl_left, f10, esc}},
      {"kitty all keys as escapes",
       "\x1b[97;;97u\x1b[97;2:1;65u\x1b[97;65u\x1b[49:33;2u",
       {C('a'), C('A'), C('A'), C('!')}},
      {"kitty all keys as escapes",
       "\x1b[13u\x1b[127u\x1b[9u\x1b[57441;2u\x1b[57358;65u",
       {C(13), C(8), C(9)}},
      {"kitty all keys as escapes",
       "\x1b[97;5u\x1b[49;3u\x1b[48;3u\x1b[57399;129;48u",
       {C(1), f1, f10, C('0')}},
      {"kitty event types", "\x1b[1;5:1D\x1b[99;3:2u", {ctrl_left, alt_c}},
      {"kitty text the PC does not have",
       "\x1b[321u"
       "a\x1b[108;2;321u",
       {E(scan::kUnprintable), C('a'), E(scan::kUnprintable)}},
      {"rxvt",
       "\x1b[11~\x1b[21~\x1bOd\x1bOc\x1b[8^\x1b[Z",
       {f1, f10, ctrl_left, ctrl_right, ctrl_end, shift_tab}},
      {"rxvt",
       "\x1b[2~\x1b[3~\x1b"
       "c\x1br\x1b\x1b[11~",
       {ins, del, alt_c, alt_r, E(104)}},
      {"PuTTY",
       "\x1b[11~\x1b[21~\x1bOD\x1bOC\x1b[4~\x1b[Z",
       {f1, f10, ctrl_left, ctrl_right, E(79), shift_tab}},
      {"PuTTY",
       "\x1b[2~\x1b[3~\x1b"
       "c\x1b"
       "5",
       {ins, del, alt_c, E(63)}},
      {"tmux",
       "\x1bOP\x1b[21~\x1b[1;5D\x1b[1;5C\x1b[1;5F\x1b[Z",
       {f1, f10, ctrl_left, ctrl_right, ctrl_end, shift_tab}},
      {"tmux", "\x1b[1~\x1b[4~\x1b[2~\x1b[3~", {E(71), E(79), ins, del}},
      {"screen",
       "\x1bOP\x1b[21~\x1b[1;5D\x1b[1;5C\x1b[Z\x1b[1~\x1b[4~",
       {f1, f10, ctrl_left, ctrl_right, shift_tab, E(71), E(79)}},
      {"Linux console",
       "\x1b[[A\x1b[[E\x1b[17~\x1b[21~\x1b[2~\x1b[3~\x1b[1~\x1b[4~",
       {f1, E(63), E(64), f10, ins, del, E(71), E(79)}},
      {"Linux console",
       "\x1b"
       "c\x1br\x1b"
       "1\x1b\t",
       {alt_c, alt_r, f1, shift_tab}},
  };
  return cases;
}

TEST(KeyDecoderTest, EveryTerminalFamilysForms) {
  for (const FamilyCase& c : FamilyCases()) {
    EXPECT_EQ(Show(Decode({c.bytes})), Show(c.keys)) << c.family << ": " << Escaped(c.bytes);
    std::vector<std::string> bytes;
    for (char b : c.bytes) bytes.emplace_back(1, b);
    EXPECT_EQ(Show(Decode(bytes)), Show(c.keys)) << c.family << " byte by byte";
  }
}

TEST(KeyDecoderTest, LinuxConsoleShiftStateGivesTheModifiedKey) {
  const struct {
    std::string bytes;
    int held;
    Keys keys;
  } cases[] = {
      {"\t", modifier::kShift, {E(15)}},
      {"\t", 0, {C(9)}},
      {"\x1b[D\x1b[C\x1b[4~\x1b[1~", modifier::kCtrl, {E(115), E(116), E(117), E(119)}},
      {"\x1b[D", modifier::kShift, {E(75)}},
      {"a\x1b[[A", modifier::kCtrl, {C('a'), E(59)}},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder;
    decoder.Feed(c.bytes, 0, c.held);
    decoder.Expire(1);
    Keys keys;
    decoder.Take(keys);
    EXPECT_EQ(Show(keys), Show(c.keys)) << Escaped(c.bytes) << " held " << c.held;
  }
}

TEST(KeyDecoderTest, KittyLockBitsAndQueryReply) {
  KeyDecoder decoder;
  Keys keys;
  EXPECT_FALSE(decoder.Locks().has_value());
  EXPECT_FALSE(decoder.KittyAnswered());
  decoder.Feed("\x1b[?29u\x1b[?62;22c", 0);  // our query's answer, then device attributes
  EXPECT_TRUE(decoder.KittyAnswered());
  EXPECT_FALSE(decoder.Locks().has_value());

  const struct {
    std::string bytes;
    bool caps;
    bool num;
  } steps[] = {
      {"\x1b[97;65u", true, false},    {"\x1b[1;129D", false, true},
      {"\x1b[21;193~", true, true},    {"\x1b[A", false, false},  // no modifier field
      {"\x1b[57358;65u", true, false},                            // the Caps Lock key itself
  };
  for (const auto& step : steps) {
    decoder.Feed(step.bytes, 1);
    ASSERT_TRUE(decoder.Locks().has_value()) << Escaped(step.bytes);
    EXPECT_EQ(decoder.Locks()->caps, step.caps) << Escaped(step.bytes);
    EXPECT_EQ(decoder.Locks()->num, step.num) << Escaped(step.bytes);
  }
  decoder.Take(keys);
  EXPECT_EQ(Show(keys), Show({C('A'), E(75), E(68), E(72)}));
}

TEST(KeyDecoderTest, DecodesEveryForm) {
  for (const Case& c : Cases()) {
    EXPECT_EQ(Show(Decode({c.bytes})), Show(c.keys)) << Escaped(c.bytes);
  }
}

TEST(KeyDecoderTest, SameKeysWhenSplitAtAnyByte) {
  for (const Case& c : Cases()) {
    for (std::size_t split = 1; split < c.bytes.size(); ++split) {
      Keys keys = Decode({c.bytes.substr(0, split), c.bytes.substr(split)});
      EXPECT_EQ(Show(keys), Show(c.keys)) << Escaped(c.bytes) << " split at " << split;
    }
    std::vector<std::string> bytes;
    for (char b : c.bytes) bytes.emplace_back(1, b);
    EXPECT_EQ(Show(Decode(bytes)), Show(c.keys)) << Escaped(c.bytes) << " byte by byte";
  }
}

TEST(KeyDecoderTest, UnknownSequencesAreDroppedWhole) {
  const Case cases[] = {
      {"\x1b[99zx", {C('x')}},
      {"\x1b[?1;2cy", {C('y')}},      // a device attributes reply
      {"\x1b[?2026;2$yq", {C('q')}},  // intermediate bytes
      {"\x1bO9z", {C('z')}},
      {"\x1bOEa", {C('a')}},        // keypad 5
      {"\x1b[Ib\x1b[O", {C('b')}},  // focus reports
      {"\x1b[1;5Aq", {C('q')}},     // Ctrl+Up: no DOS key
      {"\x1b[[Zr", {C('r')}},
      {"\x1b!s", {C('s')}},
      {"\x1b\rt", {C('t')}},
      {"\x1b\xc3\xa9u", {C('u')}},          // Alt+e acute
      {"\x1b[12\x1b[Av", {E(72), C('v')}},  // broken off by the next sequence
      {"\x1b[2;3~\x1b[3;5~w", {C('w')}},    // Alt+Ins, Ctrl+Del
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(Decode({c.bytes})), Show(c.keys)) << Escaped(c.bytes);
    for (std::size_t split = 1; split < c.bytes.size(); ++split) {
      Keys keys = Decode({c.bytes.substr(0, split), c.bytes.substr(split)});
      EXPECT_EQ(Show(keys), Show(c.keys)) << Escaped(c.bytes) << " split at " << split;
    }
  }
}

TEST(KeyDecoderTest, AnOverlongSequenceIsDroppedAsItComes) {
  // 10 MB of a control sequence that never ends, as a terminal gone wrong could send it.
  KeyDecoder decoder(30);
  Keys keys;
  decoder.Feed("a\x1b[1;1", 1.0);
  std::string piece;
  for (int i = 0; i < 2048; ++i) piece += ";1";
  for (int i = 0; i < 2560; ++i) {
    decoder.Feed(piece, 1.0);
    ASSERT_LE(decoder.Held(), KeyDecoder::kLongestSequence);
  }
  decoder.Take(keys);
  EXPECT_EQ(Show(keys), Show({C('a')}));
  // Its final byte ends it; what follows is read as ever.
  decoder.Feed("1;1~b\x1b[A", 1.0);
  decoder.Take(keys);
  EXPECT_EQ(Show(keys), Show({C('a'), C('b'), E(72)}));

  // One cut short by a control byte: the byte counts on its own.
  keys.clear();
  decoder.Feed("\x1b[" + std::string(300, '9') + "\r", 2.0);
  decoder.Take(keys);
  EXPECT_EQ(Show(keys), Show({C(13)}));

  // One that just stops: after the escape delay, the keys typed next count.
  keys.clear();
  decoder.Feed("\x1b[" + std::string(300, '1'), 3.0);
  EXPECT_DOUBLE_EQ(decoder.Deadline(), 3.030);
  decoder.Expire(3.030);
  EXPECT_EQ(decoder.Deadline(), kForever);
  decoder.Feed("12", 4.0);
  decoder.Take(keys);
  EXPECT_EQ(Show(keys), Show({C('1'), C('2')}));

  // A long reply still within the bound goes whole, as before.
  keys.clear();
  decoder.Feed("\x1b[?" + std::string(200, '1') + "cz", 5.0);
  decoder.Take(keys);
  EXPECT_EQ(Show(keys), Show({C('z')}));
}

TEST(KeyDecoderTest, KeysNotTakenAreHeldUpToABound) {
  KeyDecoder decoder(30);
  decoder.Feed(std::string(10000, 'a') + "\x1b[B", 1.0);
  Keys keys;
  decoder.Take(keys);
  ASSERT_EQ(keys.size(), KeyDecoder::kHeldKeys);
  EXPECT_EQ(keys.back(), C('a'));
  // Once taken, there is room again.
  keys.clear();
  decoder.Feed("\x1b[B", 1.1);
  decoder.Take(keys);
  EXPECT_EQ(Show(keys), Show({E(80)}));
}

TEST(KeyDecoderTest, LoneEscWaitsForTheDelay) {
  KeyDecoder decoder(30);
  Keys keys;
  EXPECT_EQ(decoder.Deadline(), kForever);
  decoder.Feed("\x1b", 10.0);
  EXPECT_DOUBLE_EQ(decoder.Deadline(), 10.030);
  decoder.Expire(10.020);
  decoder.Take(keys);
  EXPECT_TRUE(keys.empty());
  decoder.Expire(10.030);
  decoder.Take(keys);
  EXPECT_EQ(Show(keys), Show({C(27)}));
  EXPECT_EQ(decoder.Deadline(), kForever);

  // Once decided, what follows is read on its own.
  keys.clear();
  decoder.Feed("[A", 10.040);
  decoder.Take(keys);
  EXPECT_EQ(Show(keys), Show({C('['), C('A')}));
}

TEST(KeyDecoderTest, EscFollowedInTimeStartsASequence) {
  KeyDecoder decoder(30);
  Keys keys;
  decoder.Feed("\x1b", 1.0);
  decoder.Expire(1.010);
  decoder.Feed("[A", 1.012);
  decoder.Take(keys);
  EXPECT_EQ(Show(keys), Show({E(72)}));
  EXPECT_EQ(decoder.Deadline(), kForever);
}

TEST(KeyDecoderTest, IncompleteSequenceDroppedAfterTheDelay) {
  KeyDecoder decoder(50);
  Keys keys;
  decoder.Feed("x\x1b[1;5", 2.0);
  decoder.Take(keys);
  EXPECT_EQ(Show(keys), Show({C('x')}));
  EXPECT_DOUBLE_EQ(decoder.Deadline(), 2.050);
  decoder.Expire(2.050);
  decoder.Feed("D", 2.1);
  decoder.Take(keys);
  EXPECT_EQ(Show(keys), Show({C('x'), C('D')}));

  keys.clear();
  decoder.Feed("\xc3", 3.0);
  decoder.Expire(3.1);
  decoder.Feed("\xa9y", 3.2);  // the stray continuation byte goes too
  decoder.Take(keys);
  EXPECT_EQ(Show(keys), Show({C('y')}));
}

TEST(KeyDecoderTest, EscapeDelayFromEnvironment) {
  const struct {
    const char* value;
    int ms;
  } cases[] = {
      {nullptr, 30}, {"", 30},     {"50", 50}, {"0", 0},
      {"abc", 30},   {"25ms", 30}, {"-5", 0},  {"99999", 1000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeDelayMs(c.value), c.ms) << (c.value ? c.value : "(unset)");
  }
  KeyDecoder decoder(EscapeDelayMs("100"));
  decoder.Feed("\x1b", 0);
  EXPECT_DOUBLE_EQ(decoder.Deadline(), 0.1);
}

TEST(KeyDecoderTest, TerminfoStringsAddAndOverride) {
  KeyDecoder decoder;
  decoder.MergeTerminfo({
      {"kf1", "\x1b[91~"},  // new
      {"kend", "\x1b[7~"},  // was Home
      {"kf5", "\x1bOt"},    // was keypad 4
      {"kLFT5", "\x1b[92~"},
      {"kdch1", "\x7f"},  // not an escape sequence: Backspace stays
      {"kf2", "\x1b["},   // too short to be safe
      {"kbogus", "\x1b[93~"},
  });
  Keys keys = Decode({"\x1b[91~\x1b[7~\x1bOt\x1b[92~\x7f\x1b[93~\x1b[11~"}, decoder);
  EXPECT_EQ(Show(keys), Show({E(59), E(79), E(63), E(115), C(8), E(59)}));
  keys = Decode({"\x1b[Ax"}, decoder);
  EXPECT_EQ(Show(keys), Show({E(72), C('x')}));
}

}  // namespace
}  // namespace lablox
