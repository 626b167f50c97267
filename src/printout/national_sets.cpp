#include "printout/national_sets.h"

#include <array>

#include "printout/dot_font.h"

namespace lablox {

namespace {

// The twelve codes a national set replaces, in the order of the table below.
constexpr std::array<std::uint8_t, 12> kReplaced = {'#', '$', '@', '[', '\\', ']',
                                                    '^', '`', '{', '|', '}',  '~'};

// The extra characters of the dot font, after code page 437's 256.
constexpr std::uint16_t kCurrency = 256;   // the currency sign
constexpr std::uint16_t kDiaeresis = 257;  // a diaeresis on its own
constexpr std::uint16_t kOStroke = 258;    // O with stroke
constexpr std::uint16_t koStroke = 259;    // o with stroke
static_assert(kFontCharacters == 260);

// Code page 437 codes of the national characters.
constexpr std::uint16_t a_grave = 0x85, degree = 0xF8, c_cedilla = 0x87, section = 0x15,
                        e_acute = 0x82, u_grave = 0x97, e_grave = 0x8A, A_diaeresis = 0x8E,
                        O_diaeresis = 0x99, U_diaeresis = 0x9A, a_diaeresis = 0x84,
                        o_diaeresis = 0x94, u_diaeresis = 0x81, sharp_s = 0xE1, pound = 0x9C,
                        AE = 0x92, A_ring = 0x8F, ae = 0x91, a_ring = 0x86, E_acute = 0x90,
                        o_grave = 0x95, i_grave = 0x8D, peseta = 0x9E, inverted_exclamation = 0xAD,
                        N_tilde = 0xA5, inverted_question = 0xA8, n_tilde = 0xA4, yen = 0x9D;

using Row = std::array<std::uint16_t, 12>;
// FX-85 user's manual, international character sets (the FX-80 has the same nine).
constexpr std::array<Row, kNationalSets> kSets = {{
    {'#', '$', '@', '[', '\\', ']', '^', '`', '{', '|', '}', '~'},  // USA
    {'#', '$', a_grave, degree, c_cedilla, section, '^', '`', e_acute, u_grave, e_grave,
     kDiaeresis},  // France
    {'#', '$', section, A_diaeresis, O_diaeresis, U_diaeresis, '^', '`', a_diaeresis, o_diaeresis,
     u_diaeresis, sharp_s},                                                      // Germany
    {pound, '$', '@', '[', '\\', ']', '^', '`', '{', '|', '}', '~'},             // UK
    {'#', '$', '@', AE, kOStroke, A_ring, '^', '`', ae, koStroke, a_ring, '~'},  // Denmark
    {'#', kCurrency, E_acute, A_diaeresis, O_diaeresis, A_ring, U_diaeresis, e_acute, a_diaeresis,
     o_diaeresis, a_ring, u_diaeresis},  // Sweden
    {'#', '$', '@', degree, '\\', e_acute, '^', u_grave, a_grave, o_grave, e_grave,
     i_grave},  // Italy
    {peseta, '$', '@', inverted_exclamation, N_tilde, inverted_question, '^', '`', kDiaeresis,
     n_tilde, '}', '~'},                                           // Spain
    {'#', '$', '@', '[', yen, ']', '^', '`', '{', '|', '}', '~'},  // Japan
}};

}  // namespace

std::uint16_t NationalCharacter(int set, std::uint8_t code) {
  if (set <= 0 || set >= kNationalSets) return code;
  for (std::size_t i = 0; i < kReplaced.size(); ++i) {
    if (kReplaced[i] == code) return kSets[static_cast<std::size_t>(set)][i];
  }
  return code;
}

}  // namespace lablox
