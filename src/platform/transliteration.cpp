#include "platform/transliteration.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <optional>
#include <stdexcept>

#include "platform/cp437.h"

namespace lablox {

namespace {

// Russian by the BGN/PCGN rules that English-language addresses use (Yuriy, Zhukov), any
// other script by ICU's own; composed, so that a letter and its accent are one character.
constexpr const char* kToLatin = "Russian-Latin/BGN; Any-Latin; NFC";
// A letter the code page lacks: its accents dropped, then its nearest ASCII (Ł is L).
constexpr const char* kToAscii = "NFD; [:Nonspacing Mark:] Remove; NFC; Latin-ASCII";

constexpr char32_t kByteOrderMark = 0xFEFF;

std::unique_ptr<icu::Transliterator> Transform(const char* id) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> transform(icu::Transliterator::createInstance(
      icu::UnicodeString::fromUTF8(id), UTRANS_FORWARD, status));
  if (U_FAILURE(status) || !transform) {
    throw std::runtime_error(std::string("ICU has no transliteration \"") + id +
                             "\": " + u_errorName(status));
  }
  return transform;
}

// What words are made of: anything but blanks, control codes and a byte-order mark.
bool Separates(char32_t cp) {
  return cp <= 0x20 || cp == 0x7F || cp == kByteOrderMark;
}

// Whether the transliteration into Latin leaves the character as it is: a Latin letter,
// or a sign common to every script.
bool LatinAlready(char32_t cp) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(static_cast<UChar32>(cp), &status);
  return U_FAILURE(status) || script == USCRIPT_LATIN || script == USCRIPT_COMMON ||
         script == USCRIPT_INHERITED;
}

std::string Utf8Of(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

bool AllPrint(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> cp = DecodeUtf8(utf8, i);
    if (!cp || !Cp437Prints(*cp)) return false;
  }
  return true;
}

}  // namespace

bool Cp437Prints(char32_t code_point) {
  if (code_point < 0x80) return true;
  const std::optional<std::uint8_t> code = UnicodeToCp437(code_point);
  return code && *code >= 0x20 && *code != 0x7F;
}

struct Transliteration::Transforms {
  std::unique_ptr<icu::Transliterator> latin = Transform(kToLatin);  // any script to Latin
  std::unique_ptr<icu::Transliterator> ascii = Transform(kToAscii);  // Latin to ASCII
};

Transliteration::Transliteration() : transforms_(std::make_unique<Transforms>()) {}

Transliteration::~Transliteration() = default;

bool Transliteration::MapWord(std::string_view word, std::string& out, long& characters) const {
  icu::UnicodeString latin = icu::UnicodeString::fromUTF8(
      icu::StringPiece(word.data(), static_cast<std::int32_t>(word.size())));
  transforms_->latin->transliterate(latin);
  std::string mapped;
  for (std::int32_t at = 0; at < latin.length(); at = latin.moveIndex32(at, 1)) {
    const auto cp = static_cast<char32_t>(latin.char32At(at));
    if (Cp437Prints(cp)) {
      AppendUtf8(mapped, cp);
      continue;
    }
    icu::UnicodeString one(static_cast<UChar32>(cp));
    transforms_->ascii->transliterate(one);
    const std::string ascii = Utf8Of(one);
    if (ascii.empty() || !AllPrint(ascii)) return false;
    mapped += ascii;
  }
  // The characters no longer themselves: those the code page lacks, and those of another
  // script that Latin letters took the place of.
  for (std::size_t i = 0; i < word.size();) {
    const char32_t cp = *DecodeUtf8(word, i);
    if (cp >= 0x80 && (!Cp437Prints(cp) || !LatinAlready(cp))) ++characters;
  }
  out += mapped;
  return true;
}

std::string Transliteration::Map(std::string_view utf8, long& characters) const {
  std::string out;
  out.reserve(utf8.size());
  std::size_t word = 0;  // where the word being read began
  bool lacking = false;  // it has a character the code page lacks
  const auto end_word = [&](std::size_t at) {
    const std::string_view text = utf8.substr(word, at - word);
    if (!lacking) {
      out += text;
    } else if (!MapWord(text, out, characters)) {
      // Each character that can be mapped alone is, so that the one that cannot is
      // the one a check names.
      for (std::size_t i = 0; i < text.size();) {
        const std::size_t from = i;
        const char32_t cp = *DecodeUtf8(text, i);
        if (Cp437Prints(cp) || !MapWord(text.substr(from, i - from), out, characters)) {
          out += text.substr(from, i - from);
        }
      }
    }
    lacking = false;
  };
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t from = i;
    const std::optional<char32_t> cp = DecodeUtf8(utf8, i);
    if (cp && !Separates(*cp)) {
      lacking = lacking || !Cp437Prints(*cp);
      continue;
    }
    end_word(from);
    out += utf8.substr(from, i - from);
    word = i;
  }
  end_word(utf8.size());
  return out;
}

}  // namespace lablox
