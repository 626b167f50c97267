// A character the printer cannot print, typed or pasted into a field, is refused with the
// editor's tone, as a letter in a digits-only field is, and the field stays as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/entry/edit_line.h"
#include "support/headless_pc.h"
#include "support/key_script.h"

namespace lablox::test {
namespace {

struct Typed {
  std::string text;
  std::vector<Tone> tones;
};

Typed TypeInto(bool digits_only, std::initializer_list<Key> keys) {
  HeadlessPc pc;
  State& s = pc.program.s;
  FieldOptions field;
  field.FieldWidth = 26;
  field.DigitsOnly = digits_only;
  s.TextFg = 0;
  s.TextBg = 6;
  pc.machine.screen().Locate(8, 31);
  pc.Keys(keys);
  std::string text;
  EditLine(pc.program, text, field);
  return {text, pc.tones.tones()};
}

TEST(UnprintableRefusal, ARefusedCharacterSoundsAsARefusedLetter) {
  const Key unprintable = Key::Extended(scan::kUnprintable);
  // "Łukasz": the Ł is refused, the rest typed.
  const Typed name = TypeInto(false, {unprintable, Key::Char('u'), Key::Char('k'), Key::Char('a'),
                                      Key::Char('s'), Key::Char('z'), kEnter});
  EXPECT_EQ(name.text, "ukasz");
  const Typed zip = TypeInto(true, {Key::Char('x'), Key::Char('1'), kEnter});
  EXPECT_EQ(zip.text, "1");
  ASSERT_EQ(name.tones.size(), 4u);  // the melody's two notes, each with its rest
  ASSERT_EQ(name.tones.size(), zip.tones.size());
  for (std::size_t i = 0; i < zip.tones.size(); ++i) {
    EXPECT_EQ(name.tones[i].frequency, zip.tones[i].frequency) << i;
    EXPECT_EQ(name.tones[i].duration, zip.tones[i].duration) << i;
  }
  // In a digits-only field too; and plain letters are never refused.
  EXPECT_EQ(TypeInto(true, {unprintable, Key::Char('7'), kEnter}).tones.size(), 4u);
  EXPECT_TRUE(TypeInto(false, {Key::Char('L'), kEnter}).tones.empty());
}

}  // namespace
}  // namespace lablox::test
