#pragma once

#include <hb.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "printout/pdf_update.h"

namespace lablox {

// A glyph's advance in thousandths of the size, as the fonts' widths say it, from a font of
// the face at the face's own scale (its units per em).
double GlyphAdvance(hb_font_t* at_upem, std::uint32_t glyph);

// The fonts of a clean-look PDF: each face the text was set in, embedded as a subset of the
// glyphs used so far (hb-subset, the glyph ids kept, so that they are the character codes:
// a Type 0 font, Identity-H, over a CID font). A face whose glyphs grew is written again
// with the next update; the PDF's newest version of it is the one a reader takes.
class CleanPdfFonts {
 public:
  CleanPdfFonts();
  ~CleanPdfFonts();
  CleanPdfFonts(CleanPdfFonts&&) noexcept;
  CleanPdfFonts& operator=(CleanPdfFonts&&) noexcept;
  CleanPdfFonts(const CleanPdfFonts&) = delete;
  CleanPdfFonts& operator=(const CleanPdfFonts&) = delete;

  // The font of a face known by its key (faces of one font file read on different threads
  // are one font), made with its objects on first use, named so on the pages.
  std::size_t FontOf(const std::string& key, const std::string& name, hb_face_t* face,
                     int& next_object);
  // Marks the glyph used.
  void Use(std::size_t font, std::uint32_t glyph);
  // The text a reader takes for the glyph (its ToUnicode entry), given the first time; a
  // glyph of a cluster of several after its first has none (an empty text).
  void Map(std::size_t font, std::uint32_t glyph, const std::u32string& text);
  // The font of that key, or size() when there is none yet.
  std::size_t Find(const std::string& key) const;
  // The glyph's text so far in the font, or null when it has none yet.
  const std::u32string* TextOf(std::size_t font, std::uint32_t glyph) const;
  int object(std::size_t font) const;
  const std::string& name(std::size_t font) const;
  std::size_t size() const;
  // Writes every font whose glyphs grew since it was last written. Throws
  // std::runtime_error when a face cannot be subset.
  void Write(PdfUpdate& update);

  // The fonts' glyphs and whether each is to be written, to go back to.
  struct FontMark {
    std::size_t glyphs = 0, mapped = 0;
    bool changed = false;
  };
  using Mark = std::vector<FontMark>;
  Mark Checkpoint() const;
  void Undo(const Mark& mark);

 private:
  struct Font;
  static std::string ToUnicode(const Font& font);
  std::vector<std::unique_ptr<Font>> fonts_;
  std::unordered_map<std::string, std::size_t> by_key_;
};

}  // namespace lablox
