/*
 * Tests the conversion between UTF-8 and the one-byte PC character set in both directions. A table
 * of typed texts goes through Utf8ToCp437; characters outside the set, controls and malformed
 * sequences must vanish without taking the text around them along. Two loops over the codes then
 * check Cp437ToUtf8: codes 1 to 255 survive the round trip, and no code yields a control byte.
 */
#include "output/cp437.hpp"

#include <gtest/gtest.h>

#include <string>

namespace brax {
namespace {

struct TypedCase {
  const char* name;
  std::string utf8;
  std::string pc;
};

class TypedText : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedText, BecomesPcCharacters) { EXPECT_EQ(Utf8ToCp437(GetParam().utf8), GetParam().pc); }

// Some literals are split because a hex escape takes in every hex digit that follows: a b straight
// after \xAC would become part of it. In overlong_slash the expected slash is the plain one at the
// end, not the two-byte form before it.
INSTANTIATE_TEST_SUITE_P(
    Cp437, TypedText,
    testing::Values(
        TypedCase{"ascii", "Brax 21!~", "Brax 21!~"},
        TypedCase{"accents", "\xC3\xA9\xC3\xBC\xC3\x87\xC3\xBF", "\x82\x81\x80\x98"},
        TypedCase{"pound_yen_peseta", "\xC2\xA3\xC2\xA5\xE2\x82\xA7", "\x9C\x9D\x9E"},
        TypedCase{"box_drawing", "\xE2\x95\x94\xE2\x95\x90\xE2\x96\x88", "\xC9\xCD\xDB"},
        TypedCase{"greek_and_maths", "\xCE\xB1\xCF\x80\xE2\x88\x9E\xE2\x88\x9A",
                  "\xE0\xE3\xEC\xFB"},
        TypedCase{"section_and_pilcrow", "\xC2\xA7\xC2\xB6", "\x15\x14"},
        TypedCase{"pictures_below_blank", "\xE2\x98\xBA\xE2\x99\xA5\xE2\x86\x92", "\x01\x03\x1A"},
        TypedCase{"house_and_nbsp", "\xE2\x8C\x82\xC2\xA0", "\x7F\xFF"},
        TypedCase{"sharp_s_and_beta", "\xC3\x9F\xCE\xB2", "\xE1\xE1"},
        TypedCase{"micro_and_mu", "\xC2\xB5\xCE\xBC", "\xE6\xE6"},
        TypedCase{"ohm_and_omega", "\xE2\x84\xA6\xCE\xA9", "\xEA\xEA"},
        TypedCase{"euro_dropped",
                  "a\xE2\x82\xAC"
                  "b",
                  "ab"},
        TypedCase{"emoji_dropped", "x\xF0\x9F\x98\x80y", "xy"},
        TypedCase{"controls_dropped",
                  "a\tb\x7F"
                  "c\x1B",
                  "abc"},
        TypedCase{"stray_continuation",
                  "a\x80\xBF"
                  "b",
                  "ab"},
        TypedCase{"cut_short", "a\xC3", "a"},
        TypedCase{"cut_short_then_ascii",
                  "\xE2\x82"
                  "z",
                  "z"},
        TypedCase{"overlong_slash", "\xC0\xAF/", "/"}, TypedCase{"surrogate", "\xED\xA0\x80q", "q"},
        TypedCase{"beyond_unicode", "\xF4\x90\x80\x80r", "r"}, TypedCase{"empty", "", ""}),
    [](const testing::TestParamInfo<TypedCase>& param_info) {
      // The name becomes part of the test's name, so it must be unique and hold only letters,
      // digits and underscores.
      return std::string(param_info.param.name);
    });

TEST(Cp437, EveryPcCharacterReadsBackAsItself) {
  // Code 0 is left out: it is written as a blank, which reads back as 0x20.
  for (int c = 1; c < 256; ++c) {
    const std::string utf8 = Cp437ToUtf8(static_cast<std::uint8_t>(c));
    EXPECT_EQ(Utf8ToCp437(utf8), std::string(1, static_cast<char>(c))) << "code " << c;
  }
}

TEST(Cp437, NoPcCharacterWritesATerminalControl) {
  for (int c = 0; c < 256; ++c) {
    // Taken as unsigned char, since bytes from 0x80 up would be negative in a signed char and fail
    // the comparison with 0x20.
    for (unsigned char b : Cp437ToUtf8(static_cast<std::uint8_t>(c))) {
      EXPECT_TRUE(b >= 0x20 && b != 0x7F) << "code " << c << " gives byte " << int{b};
    }
  }
}

TEST(Cp437, ShowsThePcPictures) {
  EXPECT_EQ(Cp437ToUtf8(0x00), " ");
  EXPECT_EQ(Cp437ToUtf8(0x03), "\xE2\x99\xA5");  // heart
  EXPECT_EQ(Cp437ToUtf8(0x1B), "\xE2\x86\x90");  // left arrow, not Esc
  EXPECT_EQ(Cp437ToUtf8('A'), "A");
  EXPECT_EQ(Cp437ToUtf8(0x80), "\xC3\x87");      // C cedilla
  EXPECT_EQ(Cp437ToUtf8(0xB0), "\xE2\x96\x91");  // light shade
  EXPECT_EQ(Cp437ToUtf8(0xE1), "\xC3\x9F");      // sharp s
  EXPECT_EQ(Cp437ToUtf8(0xFE), "\xE2\x96\xA0");  // black square
}

}  // namespace
}  // namespace brax
