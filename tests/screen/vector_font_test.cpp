/*
 * Checks the table of letter shapes and DrawTitle, which runs a prefix of drawing commands and
 * then draws the text glyph by glyph from the pen. The tests look at where the pen ends and which
 * pixels of page 0 are lit, often by drawing the same picture in two ways on two fresh canvases
 * and comparing the pages. Lengths are in units that the scale turns into pixels: S4 makes a unit
 * one pixel, S8 two, S16 four.
 */
#include "screen/vector_font.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "screen/screen_ops.hpp"

namespace brax {
namespace {

// A fresh mode-12 screen.
struct TitleCanvas {
  TitleCanvas() : screen(platform) { screen.SetScreen(12, 0, 0); }

  // Copies the pixels out, so that two canvases can be compared with a plain ==.
  std::vector<std::uint8_t> Page() const {
    const auto page = screen.page(0);
    return {page.begin(), page.end()};
  }

  HeadlessPlatform platform;
  ScreenOps screen;
};

// The drawn pixels' bounding box.
struct Box {
  // The limits start crossed over, so that the first pixel sets all four sides and a box that met
  // none has left > right, which is what empty() asks.
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  bool empty() const { return left > right; }
};

// A pixel counts as drawn when it is not 0, so anything drawn in colour 0 would not widen the box.
Box Bounds(const ScreenOps& screen) {
  Box box;
  const ModeInfo& info = screen.mode_info();
  for (int y = 0; y < info.height; ++y) {
    for (int x = 0; x < info.width; ++x) {
      if (screen.PixelAt(x, y, 0) == 0) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// The pen keeps its place in 256ths of a pixel, and a whole coordinate stands for the middle of
// its pixel: 100 becomes 100 * 256 + 128 = 25728.
constexpr std::int32_t Fixed(int whole) { return whole * 256 + 128; }

TEST(VectorFont, HoldsGlyphsOnlyForCapitalsBlankQuestionMarkAndDash) {
  const auto& font = VectorFont();
  // The table is indexed by character code, and a code without a shape has an empty entry. The
  // blank has an entry that is not empty, since it must move the pen although it draws nothing.
  for (std::size_t code = 0; code < font.size(); ++code) {
    const bool drawable = (code >= 'A' && code <= 'Z') || code == ' ' || code == '?' || code == '-';
    EXPECT_EQ(!font[code].empty(), drawable) << code;
  }
  EXPECT_EQ(font['A'], "U7E1R3F1D3NL5D4BR2");
  EXPECT_EQ(font['Z'], "NR5U2E5U1NL5BR2BD8");
  EXPECT_EQ(font['?'], "br4u0bu2u1e3h2l3g1BM+8,+7");
}

TEST(VectorFont, EveryGlyphStaysInItsCellAndAdvancesOnTheBaseline) {
  struct Case {
    char c;
    int width, advance;  // units; at S4 a unit is a pixel
  };
  std::vector<Case> cases;
  for (char c = 'A'; c <= 'Z'; ++c) {
    const bool wide = c == 'M' || c == 'N' || c == 'T' || c == 'W' || c == 'X';
    const int width = c == 'I' ? 4 : wide ? 6 : 5;
    // Each glyph with pixels leaves a gap of two units after it: "A" is 5 wide and moves the pen
    // from 100 to 107. The blank is listed by itself below with width 0 and advance 7.
    cases.push_back({c, width, width + 2});
  }
  cases.push_back({'-', 4, 6});
  cases.push_back({'?', 7, 9});
  cases.push_back({' ', 0, 7});

  for (const Case& test : cases) {
    // A fresh canvas for each character, or the box would take in the glyphs drawn before it.
    TitleCanvas canvas;
    DrawTitle(canvas.screen, std::string(1, test.c), "BM100,100S4");
    const std::string what(1, test.c);
    EXPECT_EQ(canvas.screen.pen().x, Fixed(100 + test.advance)) << what;
    EXPECT_EQ(canvas.screen.pen().y, Fixed(100)) << what;
    const Box box = Bounds(canvas.screen);
    if (test.c == ' ') {
      EXPECT_TRUE(box.empty());
      continue;
    }
    // Only a lower limit, where the right side is exact: a glyph must not reach left of its start
    // but need not touch it.
    EXPECT_GE(box.left, 100) << what;
    EXPECT_EQ(box.right, 100 + test.width) << what;
    if (test.c == '-') {
      // The dash is a single line of pixels three units above the baseline at 100.
      EXPECT_EQ(box.top, 97) << what;
      EXPECT_EQ(box.bottom, 97) << what;
    } else {
      EXPECT_EQ(box.top, 92) << what;  // eight units tall
      EXPECT_EQ(box.bottom, 100) << what;
    }
  }
}

TEST(DrawTitle, EmptyTextStillRunsThePrefix) {
  TitleCanvas canvas;
  // The prefix moves the pen without drawing, then sets scale, colour and angle. With no text to
  // follow, all of these must still be in the pen afterwards and the page must stay blank.
  DrawTitle(canvas.screen, "", "BM180,70S12C12TA5");
  const Pen& pen = canvas.screen.pen();
  EXPECT_EQ(pen.x, Fixed(180));
  EXPECT_EQ(pen.y, Fixed(70));
  EXPECT_EQ(pen.scale, 12);
  EXPECT_EQ(pen.colour, 12);
  EXPECT_TRUE(pen.has_angle);
  EXPECT_TRUE(Bounds(canvas.screen).empty());
}

TEST(DrawTitle, CharactersWithoutGlyphTakeNoRoom) {
  // Each left text must draw the same page and end at the same place as the right one. The
  // literals with \x80 and \xFF are split because a hex escape would take the following "B" as
  // another digit. The text with a zero byte is given its length, since as a plain C string it
  // would end after the "A".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A1B", "AB"},
      {"Aa9B", "AB"},
      {"A.,!B", "AB"},
      {"A\x80"
       "B",
       "AB"},
      {"A\xC9\xFF"
       "B",
       "AB"},
      {std::string("A\0B", 3), "AB"},
      {"\x01\x7F", ""},
  };
  for (const auto& [text, same] : cases) {
    TitleCanvas a, b;
    DrawTitle(a.screen, text, "BM100,100S8C14");
    DrawTitle(b.screen, same, "BM100,100S8C14");
    EXPECT_TRUE(a.Page() == b.Page()) << same;
    EXPECT_EQ(a.screen.pen().x, b.screen.pen().x) << same;
    EXPECT_EQ(a.screen.pen().y, b.screen.pen().y) << same;
  }
}

TEST(DrawTitle, TwoBlanksLeaveFourteenUnits) {
  TitleCanvas gap;
  DrawTitle(gap.screen, "  ", "BM100,100S8");
  // Two blanks of 7 units at 2 pixels a unit are 28 pixels: 100 + 28 = 128.
  EXPECT_EQ(gap.screen.pen().x, Fixed(128));
  EXPECT_TRUE(Bounds(gap.screen).empty());

  TitleCanvas together, apart;
  DrawTitle(together.screen, "A  B", "BM100,100S8");
  DrawTitle(apart.screen, "A", "BM100,100S8");
  DrawTitle(apart.screen, "B", "BM142,100S8");  // 7 + 14 units of 2 pixels
  EXPECT_TRUE(together.Page() == apart.Page());
}

TEST(DrawTitle, QuestionMarkEndsNineUnitsRightOnTheBaseline) {
  TitleCanvas canvas;
  DrawTitle(canvas.screen, "?", "BM100,100S8");
  // 9 units of 2 pixels take the pen from 100 to 118. The prefix names no colour, so the pixels
  // below are in the screen's default, 15.
  EXPECT_EQ(canvas.screen.pen().x, Fixed(118));
  EXPECT_EQ(canvas.screen.pen().y, Fixed(100));
  EXPECT_EQ(canvas.screen.PixelAt(108, 100, 0), 15);  // the dot
  // The line just above the dot must be dark, which shows that the dot and the hook do not touch.
  EXPECT_EQ(canvas.screen.PixelAt(108, 99, 0), 0);
  EXPECT_EQ(canvas.screen.PixelAt(108, 96, 0), 15);  // the foot of the hook

  // The next letter starts where the "?" ended.
  TitleCanvas pair, single;
  DrawTitle(pair.screen, "?A", "BM100,100S8");
  DrawTitle(single.screen, "?", "BM100,100S8");
  DrawTitle(single.screen, "A", "BM118,100S8");
  EXPECT_TRUE(pair.Page() == single.Page());
}

TEST(DrawTitle, TheGoodPlayersSpansItsMeasuredWidth) {
  TitleCanvas canvas;
  DrawTitle(canvas.screen, "THE GOOD PLAYERS", "Bm80,50s16c14");
  const Box box = Bounds(canvas.screen);
  EXPECT_EQ(box.left, 80);
  // The "T" advances 8 units and the 15 other characters 7 each, 113 in all, or 452 pixels from 80
  // to 532. The gap after the last letter is 2 units, 8 pixels, so the last lit column is 524.
  EXPECT_EQ(box.right, 524);  // the last "S" is 5 units wide; its 2-unit gap follows
  // Eight units of 4 pixels above the baseline at 50.
  EXPECT_EQ(box.top, 18);
  EXPECT_EQ(box.bottom, 50);
  EXPECT_EQ(canvas.screen.pen().x, Fixed(532));  // 113 units of 4 pixels
  EXPECT_EQ(canvas.screen.pen().y, Fixed(50));
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) {
      const int a = canvas.screen.PixelAt(x, y, 0);
      ASSERT_TRUE(a == 0 || a == 14) << x << "," << y;
    }
}

TEST(DrawTitle, TurnedTitleTurnsAboutItsStartPoint) {
  // Half a turn mirrors every pixel through the start point.
  TitleCanvas upright, turned;
  DrawTitle(upright.screen, "BRAX? K-W", "BM300,200S8");
  DrawTitle(turned.screen, "BRAX? K-W", "BM300,200S8A2");
  // Two blank pages would mirror each other too, so the loop proves something only if the title
  // was drawn.
  ASSERT_FALSE(Bounds(upright.screen).empty());
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      // The mirror image of x about 300 is 600 - x, and of y about 200 it is 400 - y. Beyond x 600
      // or y 400 the partner is off the page and counts as 0, so the upright title must have
      // nothing there.
      const int mx = 600 - x, my = 400 - y;
      const int mirrored =
          (mx >= 0 && mx < 640 && my >= 0 && my < 480) ? turned.screen.PixelAt(mx, my, 0) : 0;
      ASSERT_EQ(upright.screen.PixelAt(x, y, 0), mirrored) << x << "," << y;
    }
  // The nine characters take 66 units, 132 pixels, so one pen ends at 432 and the other at 168,
  // equally far from 300.
  EXPECT_EQ(turned.screen.pen().x, 2 * Fixed(300) - upright.screen.pen().x);
  EXPECT_EQ(turned.screen.pen().y, Fixed(200));
}

TEST(DrawTitle, ReportsEachTitleToTheObserver) {
  struct Recorder : ScreenObserver {
    std::vector<std::pair<std::string, std::string>> titles;
    void OnTitle(std::string_view text, std::string_view prefix) override {
      // The pair builds strings of its own from the two views, so the record does not depend on
      // the text they point to once the call is over.
      titles.emplace_back(text, prefix);
    }
  };
  Recorder recorder;
  TitleCanvas canvas;
  canvas.screen.SetObserver(&recorder);
  DrawTitle(canvas.screen, "WELCOME TO BRAXS BLACKJACK", "BM120,30S8C14");
  DrawTitle(canvas.screen, "", "C14bm155,85s4");
  // Stops the test here on a wrong count, as the lines below index the list. The title with empty
  // text has to be reported as well.
  ASSERT_EQ(recorder.titles.size(), 2u);
  EXPECT_EQ(recorder.titles[0].first, "WELCOME TO BRAXS BLACKJACK");
  EXPECT_EQ(recorder.titles[0].second, "BM120,30S8C14");
  EXPECT_EQ(recorder.titles[1].first, "");
  EXPECT_EQ(recorder.titles[1].second, "C14bm155,85s4");
}

}  // namespace
}  // namespace brax
