// What --transliterate makes of the characters code page 437 lacks, and what it leaves.
#include "platform/transliteration.h"

#include <gtest/gtest.h>

#include <string>

namespace lablox::test {
namespace {

// Checks the text and the count that Transliteration::Map gives back for words it can map, then
// for characters it has to leave alone. The decision falls on a whole word: "Σ π" stays Greek
// because the code page has both letters, while in "Σωκράτης" the Σ turns to Latin with the rest
// and all 8 letters count. Accented Latin letters that the code page has stay even beside a mapped
// one, so "Łódź" counts 2.
TEST(Transliteration, MapsOnlyTheWordsWithACharacterTheCodePageLacks) {
  const Transliteration transliteration;
  const struct {
    const char* what;
    std::string text;
    std::string mapped;
    long characters;  // no longer themselves
  } cases[] = {
      {"a Polish name", "Łukasz Nowak", "Lukasz Nowak", 1},
      {"accents the code page has stay", "Łódź, Zürich", "Lódz, Zürich", 2},
      {"Greek in Latin letters, the accent kept", "Σωκράτης", "Sokrátes", 8},
      {"Russian by the BGN rules", "Юрий Щербаков", "Yuriy Shcherbakov", 12},
      {"Hebrew", "שלום", "slwm", 4},
      {"Chinese", "東京", "dong jing", 2},
      {"a word of Greek letters the code page has stays Greek", "Σ π", "Σ π", 0},
      {"code page 437 alone is left as it is", "José Müller, Straße 5, Å",
       "José Müller, Straße 5, Å", 0},
      {"a letter and its accent as two characters become one", "Jose\xCC\x81 \xC5\x81", "José L",
       2},
      {"blanks, line ends and a byte-order mark stay where they are",
       "\xEF\xBB\xBF"
       "Ł\r\n\tΩmega Жуков\n",
       "\xEF\xBB\xBF"
       "L\r\n\tΩmega Zhukov\n",
       6},
  };
  for (const auto& c : cases) {
    // A fresh zero for each row keeps one row's count out of the next.
    long characters = 0;
    EXPECT_EQ(transliteration.Map(c.text, characters), c.mapped) << c.what;
    EXPECT_EQ(characters, c.characters) << c.what;
  }
}

// What cannot be mapped comes back byte for byte and is not counted: around the emoji only Ł and Ю
// count, giving 2.
TEST(Transliteration, LeavesWhatItCannotMapForTheCheckToName) {
  const Transliteration transliteration;
  const struct {
    const char* what;
    std::string text;
    std::string mapped;
    long characters;
  } cases[] = {
      // The word's other characters are still mapped, one by one.
      {"an emoji among letters", "Ł\xF0\x9F\x98\x80Ю ok", "L\xF0\x9F\x98\x80YU ok", 2},
      {"a glyph the code page has only for a control code", "☺ Ł", "☺ L", 1},
      {"a byte that is not UTF-8", "\xFFŁ", "\xFFL", 1},
      {"a control code of the C1 set", "a\xC2\x85Ł", "a\xC2\x85L", 1},
  };
  for (const auto& c : cases) {
    long characters = 0;
    EXPECT_EQ(transliteration.Map(c.text, characters), c.mapped) << c.what;
    EXPECT_EQ(characters, c.characters) << c.what;
  }
}

}  // namespace
}  // namespace lablox::test
