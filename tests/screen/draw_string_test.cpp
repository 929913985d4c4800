/*
 * Draws short strings and checks which pixels light up and where the pen ends. Most tests start
 * from a fresh Canvas, place the pen with a blind absolute move, draw, then compare the lit set,
 * the whole page or the pen with exact numbers or with a second canvas drawn another way. Scale,
 * angle, colour and pending prefixes live in the pen between calls, so many tests set them in one
 * Draw and rely on them in the next. The last two tests leave out ScreenOps and run
 * DrawInterpreter on a Display, to reach a page that is not shown and the memo of repeated
 * strings.
 */
#include "screen/draw_string.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "fake_platform.hpp"
#include "platform/program_end.hpp"
#include "screen/display.hpp"
#include "screen/screen_ops.hpp"

namespace brax {
namespace {

using Pixel = std::pair<int, int>;

// A fresh screen in one mode, page 0 active and shown.
struct Canvas {
  // Page 0 is both active and shown, which is why Page and Lit read page 0 without asking.
  explicit Canvas(int mode) : screen(platform) { screen.SetScreen(mode, 0, 0); }

  // Returns a copy, so a page taken before more drawing still holds what it held then.
  std::vector<std::uint8_t> Page() const {
    const auto page = screen.page(0);
    return {page.begin(), page.end()};
  }
  // Collects each pixel whose colour is not 0. Drawing in colour 0 on an empty page therefore
  // leaves no trace here. Being a set, the result can be compared without regard to the order of
  // drawing.
  std::set<Pixel> Lit() const {
    std::set<Pixel> lit;
    const ModeInfo& info = screen.mode_info();
    for (int y = 0; y < info.height; ++y)
      for (int x = 0; x < info.width; ++x)
        if (screen.PixelAt(x, y, 0) != 0) lit.insert({x, y});
    return lit;
  }
  // Goes through a draw string, so it keeps scale, angle and colour, centres the pen in its pixel
  // and uses up a waiting prefix. Pass an x of 0 or more: a sign before the first number makes the
  // move relative, as "M-3,+2" shows.
  void MoveTo(int x, int y) { screen.Draw("BM" + std::to_string(x) + "," + std::to_string(y)); }

  // Must stay above the screen: members are built in the order they are declared, and the screen
  // takes the platform in its constructor.
  HeadlessPlatform platform;
  ScreenOps screen;
};

// Whole pages compared, naming the first pixel that differs.
::testing::AssertionResult SamePage(const std::vector<std::uint8_t>& actual,
                                    const std::vector<std::uint8_t>& expected, int width) {
  // The sizes have to match before the search, since std::mismatch with three iterators reads the
  // second range as far as the first one runs.
  if (actual.size() != expected.size()) return ::testing::AssertionFailure() << "page sizes differ";
  const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin());
  if (a == actual.end()) return ::testing::AssertionSuccess();
  // Pixels lie row after row, so index 6405 on a page 640 wide is x = 6405 % 640 = 5 and y = 6405
  // / 640 = 10.
  const auto at = static_cast<int>(a - actual.begin());
  // The bytes are widened to int because a stream would print a std::uint8_t as a character.
  return ::testing::AssertionFailure() << "pixel (" << at % width << "," << at / width << ") is "
                                       << int{*a} << ", expected " << int{*e};
}

// Draws the text and hands back the ProgramEnd it raised, or nothing when it ran to its end. What
// was drawn before the stop stays on the screen for the caller to examine. Other exceptions pass
// through.
std::optional<ProgramEnd> DrawStop(ScreenOps& screen, std::string_view text) {
  try {
    screen.Draw(text);
  } catch (const ProgramEnd& end) {
    return end;
  }
  return std::nullopt;
}

// Compares the turn factors exactly, not nearly, so both pens must have come to them by arithmetic
// with the same result. EXPECT rather than ASSERT lets one failure list every field that differs.
void ExpectSamePen(const Pen& actual, const Pen& expected, const std::string& what) {
  EXPECT_EQ(actual.x, expected.x) << what;
  EXPECT_EQ(actual.y, expected.y) << what;
  EXPECT_EQ(actual.colour, expected.colour) << what;
  EXPECT_EQ(actual.scale, expected.scale) << what;
  EXPECT_EQ(actual.has_angle, expected.has_angle) << what;
  EXPECT_EQ(actual.cos_t, expected.cos_t) << what;
  EXPECT_EQ(actual.sin_times_a, expected.sin_times_a) << what;
  EXPECT_EQ(actual.sin_over_a, expected.sin_over_a) << what;
  EXPECT_EQ(actual.blind, expected.blind) << what;
  EXPECT_EQ(actual.no_update, expected.no_update) << what;
}

// Changes only the letters A to Z, whatever the locale; digits, signs and blanks stay as they are.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Pen coordinates count in 1/256 pixel, and a fraction of 128 is the middle of the pixel:
// Fixed(100) is 100 * 256 + 128 = 25728.
constexpr std::int32_t Fixed(int whole, int fraction = 128) { return whole * 256 + fraction; }

TEST(DrawStringLexis, LetterCaseDoesNotMatter) {
  const std::vector<std::string> strings = {
      "bm60,300c4r10u5e3f2g2h2nd4",
      "S12ta5bm60,300c4U7E1R3F1D3NL5D4BR2",
      "bm100,100c4r10d10l10u10bf5p2,4",
      "Br4u0bu2u1e3h2l3g1BM+8,+7",
  };
  for (const std::string& text : strings) {
    Canvas lower(12), upper(12);
    lower.screen.Draw(Lower(text));
    upper.screen.Draw(Upper(text));
    // Two blank pages would also be equal, so this makes sure something was drawn before they are
    // compared.
    EXPECT_FALSE(upper.Lit().empty()) << text;
    EXPECT_TRUE(SamePage(lower.Page(), upper.Page(), 640)) << text;
    ExpectSamePen(lower.screen.pen(), upper.screen.pen(), text);
  }
}

TEST(DrawStringLexis, BlanksAndTabsAreSkippedEverywhere) {
  // Blanks may fall even inside a number or a command name: "1 2 0" reads as 120 and "T A 5" as
  // "TA5".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"BM" + ScreenOps::DecimalText(120) + "," + ScreenOps::DecimalText(85) + "R3", "BM120,85R3"},
      {"Bm35," + ScreenOps::DecimalText(150) + "s8c11U2", "Bm35,150s8c11U2"},
      {" B M 1 2 0 ,\t8 5 ", "BM120,85"},
      {"R 1 2\tU 3", "R12U3"},
      {"S 8 T A 5 R 4", "S8TA5R4"},
      {"C 4 R3 ; U2", "C4R3;U2"},
      {"BM - 5 , + 7 NR2", "BM-5,+7NR2"},
      {"BM 60 , 30 P 4 , 4", "BM60,30P4,4"},
  };
  for (const auto& [spaced, plain] : cases) {
    Canvas a(12), b(12);
    a.screen.Draw(spaced);
    b.screen.Draw(plain);
    EXPECT_TRUE(SamePage(a.Page(), b.Page(), 640)) << spaced;
    ExpectSamePen(a.screen.pen(), b.screen.pen(), spaced);
  }
}

// One semicolon may follow a number. A second one, or one after a bare letter, is a fault, as the
// table of bad strings further down checks.
TEST(DrawStringLexis, SemicolonAfterNumberIsSkipped) {
  Canvas a(12), b(12);
  a.screen.Draw("BM10;,20;R3;U2;C5;");
  b.screen.Draw("BM10,20R3U2C5");
  EXPECT_TRUE(SamePage(a.Page(), b.Page(), 640));
  ExpectSamePen(a.screen.pen(), b.screen.pen(), "semicolons");
}

TEST(DrawStringLexis, LeftOutCountIsOne) {
  {
    Canvas c(12);
    c.MoveTo(100, 100);
    c.screen.Draw("BRR2");  // blind 1 right, then a line of 2
    EXPECT_EQ(c.Lit(), (std::set<Pixel>{{101, 100}, {102, 100}, {103, 100}}));
    EXPECT_EQ(c.screen.pen().x, Fixed(103));
  }
  {
    Canvas c(12);
    c.MoveTo(100, 100);
    // Up to 99, back down to 100, then three to the right: the upward pixel stays lit and the pen
    // ends at (103, 100).
    c.screen.Draw("UDR3");
    EXPECT_EQ(c.Lit(),
              (std::set<Pixel>{{100, 99}, {100, 100}, {101, 100}, {102, 100}, {103, 100}}));
    EXPECT_EQ(c.screen.pen().x, Fixed(103));
    EXPECT_EQ(c.screen.pen().y, Fixed(100));
  }
  {
    Canvas c(12);
    c.MoveTo(100, 100);
    c.screen.Draw("E");  // the string ends right after the letter
    EXPECT_EQ(c.Lit(), (std::set<Pixel>{{100, 100}, {101, 99}}));
  }
}

TEST(DrawStringLexis, FourDigitsAlwaysAndLongerOnlyAtTheEnd) {
  Canvas c(12);
  c.MoveTo(0, 10);
  // Goes out to 9999 and back to 0, so both four-digit counts must be read in full. They are
  // blind, hence only the next line lights anything.
  c.screen.Draw("BR9999BL9999");
  EXPECT_EQ(c.screen.pen().x, Fixed(0));
  // Five digits pass here because the string ends with them; "R12345R2" and "R12345;" are both
  // refused in the error test.
  c.screen.Draw("R12345");
  EXPECT_EQ(c.screen.pen().x, Fixed(12345));
  EXPECT_EQ(c.Lit().size(), 640u);  // the line is clipped at the right edge
}

TEST(DrawStringMoves, EachDirectionMovesAndDraws) {
  struct Case {
    std::string text;
    int dx, dy;
  };
  // A negative count reverses the direction, so "U-3" goes down. In "M+0,3" the sign on the first
  // number alone makes the whole move relative: y grows by 3 instead of becoming 3.
  const std::vector<Case> cases = {
      {"U3", 0, -3}, {"D3", 0, 3},      {"L3", -3, 0},     {"R3", 3, 0},
      {"E3", 3, -3}, {"F3", 3, 3},      {"G3", -3, 3},     {"H3", -3, -3},
      {"U-3", 0, 3}, {"M+3,-2", 3, -2}, {"M-3,+2", -3, 2}, {"M+0,3", 0, 3},
  };
  for (const Case& test : cases) {
    Canvas c(12);
    c.MoveTo(100, 100);
    c.screen.Draw(test.text);
    EXPECT_EQ(c.screen.pen().x, Fixed(100 + test.dx)) << test.text;
    EXPECT_EQ(c.screen.pen().y, Fixed(100 + test.dy)) << test.text;
    const std::set<Pixel> lit = c.Lit();
    EXPECT_EQ(lit.count({100, 100}), 1u) << test.text;
    EXPECT_EQ(lit.count({100 + test.dx, 100 + test.dy}), 1u) << test.text;
    // A line lights one pixel for each step along its longer axis, plus the start: "M+3,-2" gives
    // max(3, 2) + 1 = 4.
    EXPECT_EQ(static_cast<int>(lit.size()), std::max(std::abs(test.dx), std::abs(test.dy)) + 1)
        << test.text;
  }
}

TEST(DrawStringMoves, NoUpdateDrawsAndStays) {
  Canvas c(12);
  c.MoveTo(100, 100);
  const Pen before = c.screen.pen();
  c.screen.Draw("NL3");
  EXPECT_EQ(c.Lit(), (std::set<Pixel>{{97, 100}, {98, 100}, {99, 100}, {100, 100}}));
  ExpectSamePen(c.screen.pen(), before, "NL3");
}

TEST(DrawStringMoves, BlindMoveThenZeroLengthPlotsOnePixel) {
  Canvas c(12);
  c.MoveTo(100, 100);
  // The zero-length line starts and ends at the pen, so it plots just that pixel. The blind flag
  // was spent on the first move, or nothing would show.
  c.screen.Draw("br4u0");
  EXPECT_EQ(c.Lit(), (std::set<Pixel>{{104, 100}}));
}

TEST(DrawStringMoves, PrefixWaitsForTheNextMove) {
  {
    Canvas c(12);
    c.MoveTo(100, 100);
    c.screen.Draw("BC4S8");  // the colour and scale do not use up the prefix
    // A second call, so the blind flag has to outlast the string that set it. S8 doubles the move:
    // 5 * 8 / 4 = 10, from 100 to 110.
    c.screen.Draw("R5");
    EXPECT_TRUE(c.Lit().empty());
    EXPECT_EQ(c.screen.pen().x, Fixed(110));
    EXPECT_EQ(c.screen.pen().colour, 4);
    // Two pixels long at S8, so x = 110, 111 and 112 light up.
    c.screen.Draw("R1");  // the flag went with the first move
    EXPECT_EQ(c.Lit().size(), 3u);
  }
  {
    Canvas c(12);
    c.MoveTo(100, 100);
    c.screen.Draw("N");
    EXPECT_TRUE(c.screen.pen().no_update);
    // Four pixels long at S8, which makes five lit, and the pen goes back to 100.
    c.screen.Draw("S8R2");
    EXPECT_EQ(c.Lit().size(), 5u);
    EXPECT_EQ(c.screen.pen().x, Fixed(100));
    EXPECT_FALSE(c.screen.pen().no_update);
  }
  {
    Canvas c(12);
    c.MoveTo(100, 100);
    c.screen.Draw("NBM200,50");  // both flags on an absolute move
    EXPECT_TRUE(c.Lit().empty());
    EXPECT_EQ(c.screen.pen().x, Fixed(100));
    EXPECT_FALSE(c.screen.pen().blind);
  }
}

TEST(DrawStringScale, MovesAreScaledAndTruncatedTowardZero) {
  struct Case {
    std::string scale, move;
    int dx, dy;
  };
  // A relative move is the count times the scale divided by 4, with the rest dropped toward zero.
  // S6 with "L1" gives -6 / 4 = -1.5, cut to -1 and not -2; S5 with "L3" gives -15 / 4 = -3.75,
  // cut to -3.
  const std::vector<Case> cases = {
      {"", "U7", 0, -7},           {"S4", "U7", 0, -7},    {"S8", "U7", 0, -14},
      {"S12", "R5", 15, 0},        {"S16", "E2", 8, -8},   {"S6", "R1", 1, 0},
      {"S6", "L1", -1, 0},         {"S5", "L3", -3, 0},    {"S5", "D3", 0, 3},
      {"S1", "R3", 0, 0},          {"S255", "R4", 255, 0}, {"S8", "BM+3,-1", 6, -2},
      {"S8", "BM10,10", -90, -90},  // absolute moves ignore the scale
  };
  for (const Case& test : cases) {
    Canvas c(12);
    c.MoveTo(100, 100);
    c.screen.Draw(test.scale);
    c.screen.Draw(test.move);
    const std::string what = test.scale + test.move;
    EXPECT_EQ(c.screen.pen().x, Fixed(100 + test.dx)) << what;
    EXPECT_EQ(c.screen.pen().y, Fixed(100 + test.dy)) << what;
  }
  Canvas c(12);
  c.MoveTo(100, 100);
  // 3 * 1 / 4 is cut to 0, so the line has no length.
  c.screen.Draw("S1R3");  // no movement, yet the pixel under the pen is plotted
  EXPECT_EQ(c.Lit(), (std::set<Pixel>{{100, 100}}));
}

TEST(DrawStringAngle, QuarterTurns) {
  struct Case {
    std::string angle, move;
    int dx, dy;
  };
  // Turns go anticlockwise: A1 sends "R" up the screen and "U" to the left. Scale and turn
  // combine, so "A2S8" with "R4" goes 8 to the left.
  const std::vector<Case> cases = {
      {"A0", "R4", 4, 0},    {"A0", "U6", 0, -6},    {"A1", "R4", 0, -4},   {"A1", "U4", -4, 0},
      {"A2", "R4", -4, 0},   {"A2", "U6", 0, 6},     {"A3", "R4", 0, 4},    {"A3", "U4", 4, 0},
      {"TA-90", "R4", 0, 4}, {"TA180", "E2", -2, 2}, {"TA360", "R4", 4, 0}, {"A2S8", "R4", -8, 0},
  };
  for (const Case& test : cases) {
    Canvas c(12);
    c.MoveTo(100, 100);
    c.screen.Draw(test.angle);
    c.screen.Draw(test.move);
    const std::string what = test.angle + test.move;
    EXPECT_TRUE(c.screen.pen().has_angle) << what;
    EXPECT_EQ(c.screen.pen().x, Fixed(100 + test.dx)) << what;
    EXPECT_EQ(c.screen.pen().y, Fixed(100 + test.dy)) << what;
  }
}

TEST(DrawStringAngle, NegativeTurnCountsPlus360) {
  // The pens are compared exactly, so a negative angle must give the very same factors as its
  // positive twin. Mode 8 has pixels that are not square, which makes the two sine factors differ
  // from each other.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"TA-5", "TA355"}, {"TA-90", "TA270"}, {"TA-360", "TA0"}, {"TA-180", "A2"}};
  for (const auto& [negative, positive] : cases) {
    Canvas a(8), b(8);
    a.screen.Draw(negative);
    b.screen.Draw(positive);
    ExpectSamePen(a.screen.pen(), b.screen.pen(), negative);
  }
}

TEST(DrawStringAngle, TurnsUseTheModeAspect) {
  // A quarter turn: "R1" goes up by a pixel's height, "U1" left by 1/a.
  struct Case {
    int mode;
    std::int32_t right_dy, up_dx;  // in 1/256 pixel
  };
  const std::vector<Case> cases = {
      {12, -256, -256},
      {8, -107, -612},  // 256 / (107/256) = 612.49
      {7, -213, -308},  // 256 / (213/256) = 307.68
  };
  for (const Case& test : cases) {
    Canvas c(test.mode);
    c.MoveTo(100, 100);
    c.screen.Draw("A1R1");
    EXPECT_EQ(c.screen.pen().x, Fixed(100)) << test.mode;
    EXPECT_EQ(c.screen.pen().y, Fixed(100) + test.right_dy) << test.mode;
    // Moving back also restores the centre fraction that "R1" disturbed; in mode 8 that line left
    // y 107/256 of a pixel higher. The quarter turn stays in the pen, so "U1" is still turned.
    c.MoveTo(100, 100);
    c.screen.Draw("U1");
    EXPECT_EQ(c.screen.pen().x, Fixed(100) + test.up_dx) << test.mode;
    EXPECT_EQ(c.screen.pen().y, Fixed(100)) << test.mode;
  }
}

TEST(DrawStringAngle, TurnedMovesRoundHalvesToEven) {
  // Factors set by hand so that the turned move lands exactly on half steps.
  struct Case {
    std::string move;
    std::int32_t dx, dy;  // in 1/256 pixel
  };
  // D1, D3 and D5 are 256, 768 and 1280 units down, so x gains 0.5, 1.5 and 2.5, which round to 0,
  // 2 and 2. The last one tells this rule from rounding halves away from zero, which would give 3.
  const std::vector<Case> cases = {
      {"D1", 0, 256},   {"D3", 2, 768}, {"D5", 2, 1280}, {"U1", 0, -256},
      {"U3", -2, -768}, {"R1", 256, 0}, {"R3", 768, 2},  {"L5", -1280, -2},
  };
  for (const Case& test : cases) {
    Canvas c(12);
    c.MoveTo(100, 100);
    Pen& pen = c.screen.pen();
    // All three factors go in together with has_angle. 1/512 is a power of two, which a float
    // holds exactly, so the halves are true halves.
    pen.has_angle = true;
    pen.cos_t = 1;
    pen.sin_over_a = 1.0f / 512;    // x' gains dy / 512
    pen.sin_times_a = -1.0f / 512;  // y' gains dx / 512
    c.screen.Draw(test.move);
    EXPECT_EQ(c.screen.pen().x, Fixed(100) + test.dx) << test.move;
    EXPECT_EQ(c.screen.pen().y, Fixed(100) + test.dy) << test.move;
  }
}

TEST(DrawStringAngle, WorkedExampleToTheSubPixel) {
  Canvas c(12);
  c.screen.Draw("BM180,70S12C12TA5");
  // A reference, not a copy: the checks after the next Draw read the moved pen through it.
  const Pen& pen = c.screen.pen();
  EXPECT_EQ(pen.x, (180 << 8) + 128);
  EXPECT_EQ(pen.y, (70 << 8) + 128);
  EXPECT_EQ(pen.colour, 12);
  EXPECT_EQ(pen.scale, 12);
  EXPECT_TRUE(pen.has_angle);
  EXPECT_NEAR(pen.cos_t, 0.9961947, 1e-6);
  EXPECT_NEAR(pen.sin_times_a, 0.0871557, 1e-6);
  EXPECT_NEAR(pen.sin_over_a, 0.0871557, 1e-6);
  EXPECT_TRUE(c.Lit().empty());

  c.screen.Draw("R4");
  // At scale 12, "R4" is 12 pixels or 3072 units. Times 0.9961947 that is 3060.3, rounded to 3060;
  // times 0.0871557 it is 267.7, rounded to 268, upward. The pen lands in pixel (192, 69), and the
  // line lights one pixel in each of the 13 columns from 180 to 192.
  EXPECT_EQ(pen.x, (180 << 8) + 128 + 3060);
  EXPECT_EQ(pen.y, (70 << 8) + 128 - 268);
  EXPECT_EQ(pen.PixelX(), 192);
  EXPECT_EQ(pen.PixelY(), 69);
  const std::set<Pixel> lit = c.Lit();
  EXPECT_EQ(lit.size(), 13u);
  EXPECT_EQ(lit.count({180, 70}), 1u);
  EXPECT_EQ(lit.count({192, 69}), 1u);
  for (const Pixel& p : lit) EXPECT_EQ(c.screen.PixelAt(p.first, p.second, 0), 12);
}

TEST(DrawStringFraction, UnturnedMovesKeepItAbsoluteMovesCentreIt) {
  Canvas c(12);
  Pen& pen = c.screen.pen();
  // Fractions off the centre, and different in x and y, so that a move which centred the pen or
  // mixed up the axes would show.
  pen.x = Fixed(100, 37);
  pen.y = Fixed(120, 201);
  // In x the moves add 5 + 2 - 1 - 4 + 2 - 1 + 4 = 7; then at S8 come -6 and -4, so 100 ends at
  // 97. In y the sum is -2, from 120 to 118.
  c.screen.Draw("R5U3E2G1H4F2L1D9BM+4,-7S8L3M-2,+1");
  EXPECT_EQ(pen.x, Fixed(97, 37));
  EXPECT_EQ(pen.y, Fixed(118, 201));

  c.screen.Draw("BM10,20");
  EXPECT_EQ(pen.x, Fixed(10));
  EXPECT_EQ(pen.y, Fixed(20));

  c.screen.Draw("TA5R4");
  // Makes sure the turned move really left the centre; otherwise the absolute move below would
  // have nothing to put right.
  ASSERT_NE(pen.x & 255, 128);
  c.screen.Draw("BM30,40");
  EXPECT_EQ(pen.x, Fixed(30));
  EXPECT_EQ(pen.y, Fixed(40));

  pen.x = Fixed(50, 3);
  pen.y = Fixed(60, 250);
  c.screen.Draw("NM70,60");  // draws to the point but keeps the pen, fraction and all
  EXPECT_EQ(pen.x, Fixed(50, 3));
  EXPECT_EQ(pen.y, Fixed(60, 250));
  // Colour 15 is what the pen draws with here, as none of the strings above sets one.
  EXPECT_EQ(c.screen.PixelAt(70, 60, 0), 15);
}

TEST(DrawStringFill, PaintFillsUpToTheBorderAndBecomesTheColour) {
  {
    Canvas c(12);
    c.screen.Draw("BM100,100C4R10D10L10U10BF5P4,4");
    EXPECT_EQ(c.screen.pen().x, Fixed(105));
    EXPECT_EQ(c.screen.pen().y, Fixed(105));
    // The square runs from 100 to 110 both ways, border included: 11 * 11 = 121.
    EXPECT_EQ(c.Lit().size(), 121u);  // border and inside, nothing outside
    EXPECT_EQ(c.screen.PixelAt(109, 109, 0), 4);
    EXPECT_EQ(c.screen.PixelAt(111, 105, 0), 0);
  }
  {
    Canvas c(12);
    c.screen.Draw("BM100,100C4R10D10L10U10BF5P2,4");
    EXPECT_EQ(c.screen.PixelAt(105, 105, 0), 2);
    EXPECT_EQ(c.screen.PixelAt(100, 105, 0), 4);
    EXPECT_EQ(c.screen.pen().colour, 2);
    // No colour is given here, so the line shows that the fill's paint became the pen's colour.
    c.screen.Draw("BM300,300R1");
    EXPECT_EQ(c.screen.PixelAt(301, 300, 0), 2);
  }
  {
    // Off the screen nothing happens, not even to the colour.
    Canvas c(12);
    c.screen.Draw("C3BM700,10P4,4");
    EXPECT_TRUE(c.Lit().empty());
    EXPECT_EQ(c.screen.pen().colour, 3);
    EXPECT_EQ(c.screen.pen().x, Fixed(700));
  }
}

TEST(DrawStringColour, ColourAboveFifteenCountsAsFifteen) {
  Canvas c(12);
  c.screen.Draw("C99");
  EXPECT_EQ(c.screen.pen().colour, 15);
  c.screen.Draw("C0C7");
  EXPECT_EQ(c.screen.pen().colour, 7);
}

TEST(DrawStringClamp, PenStopsAtTheEdgeOfTheCoordinateRange) {
  Canvas c(12);
  c.MoveTo(0, 10);
  // Three moves reach 29997 and the fourth would reach 39996, past the largest pixel, 32767, so
  // the pen stops there instead of wrapping round to a negative place.
  c.screen.Draw("BR9999BR9999BR9999BR9999");
  EXPECT_EQ(c.screen.pen().PixelX(), 32767);
  c.screen.Draw("BM0,20BL9999BL9999BL9999BL9999");
  EXPECT_EQ(c.screen.pen().PixelX(), -32768);
  EXPECT_TRUE(c.Lit().empty());
}

// Where each command starts, so a string can be cut between commands.
std::vector<std::size_t> CommandStarts(std::string_view text) {
  // Each letter starts a command, except the A of "TA". The prefixes B and N count as well, so
  // cuts also fall between a prefix and its move. The first start is usually 0, which gives an
  // empty first part.
  std::vector<std::size_t> starts;
  char previous = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Skipped before the previous letter is noted, so "T A" still counts as one command.
    if (c == ' ' || c == '\t') continue;
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool angle_a = (c == 'A' || c == 'a') && (previous == 'T' || previous == 't');
    if (letter && !angle_a) starts.push_back(i);
    previous = c;
  }
  return starts;
}

struct SplitCase {
  int mode;
  std::string text;
  bool white_face;  // a card face under the string, for the black fills
};

// Builds one card string from its lower left corner: rank and small mark at the upper left, both
// again turned by A2 at the lower right, then the big mark. For x = 20 and y = 185 the rank starts
// at (24, 125) and, turned, at (117, 175); the big mark starts at (70, 160). Each A0 undoes the
// turn before it.
std::string CardString(int x, int y, bool red, std::string_view rank, std::string_view small,
                       std::string_view big) {
  auto n = [](int v) { return ScreenOps::DecimalText(v); };
  std::string s = red ? "C4" : "C0";
  s += "BM" + n(x) + "," + n(y) + "BU60BR4" + std::string(rank);
  s += "A2BM" + n(x + 97) + "," + n(y - 10) + std::string(rank);
  s += "A0BM" + n(x + 4) + "," + n(y - 52) + std::string(small);
  s += "A2BM" + n(x + 97) + "," + n(y - 18) + std::string(small);
  s += "A0BM" + n(x + 50) + "," + n(y - 25) + std::string(big);
  return s;
}

std::vector<SplitCase> SplitCases() {
  // The corners of the cards must be among those for which the split test paints white faces: x of
  // 20, 40 or 60 and y of 85 or 185.
  return {
      {8,
       CardString(20, 185, true, "U6BR4G3F3", "BR2H3UERFERFDG3U3GU2GUR4DLD",
                  "HUH2UH2UH2UHU3EUE2R3F2E2R3F2DFD3GDG2DG2DG2DGBU5P4,4"),
       true},
      {8,
       CardString(40, 85, false, "R2LU5LRUBR5R2FD4GL2HU4E", "R3HUEFU3GHEL3FGHD3EFD2U4RDL",
                  "L3ER2HU5G3L3H2U3E2R3FEH2U3E2R3F2D3G2FER3F2D3G2L3H3D5F2L2BU10P0,0"),
       true},
      {8,
       CardString(60, 185, false, "U4E2F2D2NL3D2", "BRR2LU2L2R4UL4E2FL",
                  "L2EU7G3L2H2U4EUE7F7DFD4G2L2H3D7FL2BU15P0,0"),
       true},
      {8,
       CardString(20, 85, true, "BR1HU4ER2FD4GLBUF2", "BU3F2E2H2G2R3HD2",
                  "H3UH2UH3E3UE2UE3F3DF2DF3G3DG2DG3BU5P4,4"),
       true},
      // Titles: the prefix and the glyphs of each letter, one after the other.
      {12,
       "BM180,70S12C12TA5U8R4F1D2G1NL4F1D2G1NL4BR3U8NR5D4NR3D4R5BR2BU8R6L3D8BR5BU8R6L3D8BR5"
       "NR4R2U8NL2R2BR2BD8U8F6NU6D2BR2U8R4NF1BD8NL4E1U2H1NL1BR3BD4BR7",
       false},
      {12,
       "S8TA5BM40,310C4U8R4F1D2G1NL4F1D2G1NL4BR3U8R4F1D2G1L4R1F4BR2U7E1R3F1D3NL5D4BR2"
       "U1E6U1BL6D1F6D1BR2br4u0bu2u1e3h2l3g1BM+8,+7BU3R4BR2BD3",
       false},
      {7, "BM10,100C2S6TA-30R9U9H3BM+12,-4NL5D7P5,2", false},
  };
}

TEST(DrawStringSplit, CutAtEveryCommandBoundaryDrawsTheSame) {
  for (const SplitCase& test : SplitCases()) {
    auto prepare = [&test](Canvas& c) {
      if (test.white_face) {
        // Each face reaches 100 to the right of the corner and 70 up. Without it the cards drawn
        // in colour 0 would not show on the empty page.
        for (int y : {85, 185})
          for (int x = 20; x <= 60; x += 20)
            c.screen.DrawLine(x, y, x + 100, y - 70, 15, LineKind::FilledBox);
      }
    };
    Canvas whole(test.mode);
    prepare(whole);
    whole.screen.Draw(test.text);
    const std::vector<std::uint8_t> expected = whole.Page();
    ASSERT_FALSE(whole.Lit().empty());
    // Every cut gets a new canvas, so the second call knows the first only through the pen and the
    // page: prefix, scale, angle, colour and place must all carry over.
    for (std::size_t cut : CommandStarts(test.text)) {
      Canvas parts(test.mode);
      prepare(parts);
      const std::string_view text = test.text;
      parts.screen.Draw(text.substr(0, cut));
      parts.screen.Draw(text.substr(cut));
      const std::string what =
          std::string(text.substr(0, cut)) + " | " + std::string(text.substr(cut));
      // ASSERT ends the test at the first cut that differs, which keeps one fault from being
      // reported again for every later cut.
      ASSERT_TRUE(SamePage(parts.Page(), expected, whole.screen.mode_info().width)) << what;
      ExpectSamePen(parts.screen.pen(), whole.screen.pen(), what);
    }
  }
}

TEST(DrawStringErrors, BadStringStopsAfterDrawingUpToTheFault) {
  struct Case {
    std::string good, bad;
  };
  const std::string start = "BM10,10C4S8TA5R5";
  // The first part is what must be drawn, the second what must stop the string. The numbers lie
  // just past accepted limits: A3, S255 and TA360 pass elsewhere in these tests, while A4, S256
  // and TA361 do not. In "\xC4R3" the escape ends before the R, which is no hex digit.
  const std::vector<Case> cases = {
      {start, "X"},       {start, "Q3"},        {start, ","},      {start + ";", ";"},
      {start + "B", ";"}, {start, "A"},         {start, "AR3"},    {start, "A4"},
      {start, "A-1"},     {start, "C"},         {start, "CR2"},    {start, "C-1"},
      {start, "S"},       {start, "S0"},        {start, "S256"},   {start, "S-4"},
      {start, "TA361"},   {start, "TA-361"},    {start, "T5"},     {start, "T"},
      {start, "TA"},      {start, "M10"},       {start, "M10 20"}, {start, "M10,"},
      {start, "M,5"},     {start, "MR"},        {start, "M"},      {start, "R12345R2"},
      {start, "R12345;"}, {start, "R40000"},    {start, "R+"},     {start, "R+-3"},
      {start, "U,"},      {start, "B5"},        {start, "P4"},     {start, "P4,16"},
      {start, "P,4"},     {start + "R3", "\n"}, {start, "\xC4R3"}, {"", "*"},
  };
  for (const Case& test : cases) {
    Canvas expected(12), actual(12);
    expected.screen.Draw(test.good);
    const std::optional<ProgramEnd> stop = DrawStop(actual.screen, test.good + test.bad);
    const std::string what = test.good + " + " + test.bad;
    ASSERT_TRUE(stop.has_value()) << what;
    EXPECT_EQ(stop->reason, EndReason::Error) << what;
    EXPECT_EQ(stop->detail, "Illegal function call") << what;
    // The failing command must leave no mark of its own, so its arguments have to be checked
    // before it draws: "R12345R2" may not leave its first line behind.
    EXPECT_TRUE(SamePage(actual.Page(), expected.Page(), 640)) << what;
    // Only these fields are compared. A string such as "B5" reads its prefix before the fault, so
    // the blind flag may differ from that of the good part alone.
    const Pen& a = actual.screen.pen();
    const Pen& e = expected.screen.pen();
    EXPECT_EQ(a.x, e.x) << what;
    EXPECT_EQ(a.y, e.y) << what;
    EXPECT_EQ(a.colour, e.colour) << what;
    EXPECT_EQ(a.scale, e.scale) << what;
    EXPECT_EQ(a.cos_t, e.cos_t) << what;
  }
}

// The interpreter alone, on a display.
TEST(DrawInterpreter, DrawsOnTheActivePageAndLeavesTheShownOneAlone) {
  testing::FakePlatform platform;
  Display display(platform);
  // Drawing goes to page 2 while page 0 is shown, which lets the test tell the two apart.
  display.ResetMode(*FindMode(7), 2, 0);
  // Comes before the drawing, so that the dirty check below is about the string and not about the
  // change of mode.
  display.Present();
  DrawCache cache;
  DrawInterpreter draw(display, cache);
  draw.ResetPen();
  EXPECT_EQ(draw.pen().PixelX(), 160);
  EXPECT_EQ(draw.pen().PixelY(), 100);
  draw.Draw("C9 R10");
  for (int x = 160; x <= 170; ++x) EXPECT_EQ(display.PixelAt(x, 100, 2), 9) << x;
  EXPECT_EQ(display.PixelAt(165, 100, 0), 0);
  EXPECT_FALSE(display.dirty()) << "nothing the player sees changed";
  EXPECT_EQ(draw.pen().PixelX(), 170);
  // The same string from the same start elsewhere is replayed from the memo,
  // moved along.
  draw.pen().PlaceAt(0, 50);
  // The first run left colour 9 in the pen. The memo looks a string up by its text and its start,
  // colour included, so without this line the second run would be kept as another entry and the
  // size would be 2.
  draw.pen().colour = 15;
  draw.Draw("C9 R10");
  EXPECT_EQ(cache.memo().size(), 1u);
  for (int x = 0; x <= 10; ++x) EXPECT_EQ(display.PixelAt(x, 50, 2), 9) << x;
  EXPECT_EQ(display.PixelAt(11, 50, 2), 0);
  EXPECT_EQ(draw.pen().PixelX(), 10);
}

TEST(DrawInterpreter, ResettingThePenCentresItAndKeepsOnlyItsColour) {
  testing::FakePlatform platform;
  Display display(platform);
  display.ResetMode(*FindMode(8), 0, 0);
  DrawCache cache;
  DrawInterpreter draw(display, cache);
  // The lone B at the end leaves a blind flag waiting, so the reset has a prefix to clear as well
  // as scale, angle and place.
  draw.Draw("S8 TA45 C4 BM3,7 B");
  draw.ResetPen();
  const Pen& pen = draw.pen();
  EXPECT_EQ(pen.colour, 4);
  EXPECT_EQ(pen.scale, 0);
  EXPECT_FALSE(pen.has_angle);
  EXPECT_FALSE(pen.blind);
  // The middle of a page 640 by 200. The low eight bits are 0 after the shift, so | 128 adds the
  // half pixel just as + would.
  EXPECT_EQ(pen.x, (320 << 8) | 128);
  EXPECT_EQ(pen.y, (100 << 8) | 128);
}

}  // namespace
}  // namespace brax
