#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace lablox {

// Whether the printer prints the character as itself: ASCII, or one of code page 437's
// printable characters (not one it has only as a control code's glyph).
bool Cp437Prints(char32_t code_point);

// The nearest letters code page 437 has for the characters it lacks (--transliterate), by
// ICU's transliteration. A word (the characters between blanks and control codes) with a
// character the code page lacks is written in Latin letters, those the code page has kept
// (é, ü, ñ, Å) and the others made their nearest ASCII: "Łukasz" is "Lukasz", "Σωκράτης"
// "Sokrátes", "Юрий" "Yuriy". A word without one stays as it is, Greek letters the code
// page has included.
class Transliteration {
 public:
  // Throws std::runtime_error when ICU does not have the transforms.
  Transliteration();
  ~Transliteration();
  Transliteration(const Transliteration&) = delete;
  Transliteration& operator=(const Transliteration&) = delete;

  // The UTF-8 text with those words mapped; characters grows by the number of characters
  // that are no longer themselves. A character that even this cannot map stays as it is,
  // for the check that refuses it to name it, and so do bytes that are not UTF-8.
  std::string Map(std::string_view utf8, long& characters) const;

 private:
  // The word in letters the code page has, counting the characters changed; false (and
  // out as it was) when one of them cannot be mapped.
  bool MapWord(std::string_view word, std::string& out, long& characters) const;

  struct Transforms;  // ICU's, kept out of the header
  std::unique_ptr<Transforms> transforms_;
};

}  // namespace lablox
