/*
 * Draws title lettering by handing ScreenOps one draw string per character. The glyph table is
 * assembled at compile time from the letter strings plus space, question mark and hyphen, and
 * DrawTitle looks each character up in it. The pen position left by one glyph is where the next
 * begins, so the prefix has to be drawn first.
 */
#include "screen/vector_font.hpp"

namespace brax {
namespace {

// "A" to "Z" in order.
constexpr std::array<std::string_view, 26> kLetterGlyphs{
    "U7E1R3F1D3NL5D4BR2",
    "U8R4F1D2G1NL4F1D2G1NL4BR3",
    "BU1F1R3NE1L3H1U6E1R3F1BR2BD7",
    "U8R4F1D6G1NL4BR3",
    "U8NR5D4NR3D4R5BR2",
    "U8NR5D4NR3D4BR7",
    "U8R4NF1BD8NL4E1U2H1NL1BR3BD4",
    "U8D4R5NU4D4BR2",
    "NR4R2U8NL2R2BR2BD8",
    "BU1NU1F1R3E1NU7BR2BD1",
    "NU8U4R1F4BU8G4BR6BD4",
    "NU8R5BR2",
    "U8F3E3D8BR2",
    "U8F6NU6D2BR2",
    "U8R5D8NL5BR2",
    "U8R4F1D2G1NL4BR3BD4",
    "BU1U6E1R3F1D4G3L1H1BR4NH2F1BR2",
    "U8R4F1D2G1L4R1F4BR2",
    "BU1F1R3E1U2H1L3H1U2E1R3F1BR2BD7",
    "BU8R6L3D8BR5",
    "NU8R5NU8BR2",
    "BU2NU6F2R1E2NU6BR2BD2",
    "NU8E3F3NU8BR2",
    "U1E6U1BL6D1F6D1BR2",
    "BR3U4H2U2BR4D2G2BR4BD4",
    "NR5U2E5U1NL5BR2BD8",
};

constexpr std::array<std::string_view, 129> MakeFont() {
  std::array<std::string_view, 129> font{};
  // Only capitals get letters: 'a' (97) keeps its empty entry, so "Brax" draws as B alone.
  for (std::size_t i = 0; i < kLetterGlyphs.size(); ++i) font['A' + i] = kLetterGlyphs[i];
  font[' '] = "BR7";
  font['?'] = "br4u0bu2u1e3h2l3g1BM+8,+7";
  font['-'] = "BU3R4BR2BD3";
  return font;
}

constexpr std::array<std::string_view, 129> kVectorFont = MakeFont();

}  // namespace

const std::array<std::string_view, 129>& VectorFont() { return kVectorFont; }

void DrawTitle(ScreenOps& screen, std::string_view text, std::string_view prefix) {
  if (ScreenObserver* observer = screen.observer()) observer->OnTitle(text, prefix);
  screen.Draw(prefix);
  for (const char c : text) {
    // Where char is signed, a byte above 127 would otherwise turn into a huge index.
    const auto code = static_cast<unsigned char>(c);
    if (code < kVectorFont.size() && !kVectorFont[code].empty()) screen.Draw(kVectorFont[code]);
  }
}

}  // namespace brax
