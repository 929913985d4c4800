/*
 * Draws each shape on a striped mode 12 page and compares the whole page, pixel by pixel, with a
 * prediction made before the call. Cases() builds the list: each entry pairs a drawing call with
 * the outcome it must have and, where something lands on the page, a rule saying which pixels take
 * kPaint. The test paints that rule onto a copy of the stripes, makes the call, checks whether it
 * stopped, then looks for the first pixel that differs. A refused call is held to the same
 * comparison, so it may not leave half a shape behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "platform/program_end.hpp"
#include "screen/screen_ops.hpp"

namespace brax {
namespace {

// The extremes of int lie far outside the 16-bit coordinates and make sums and differences
// overflow if they are formed in int before the range check.
constexpr int kLow = std::numeric_limits<int>::min();
constexpr int kHigh = std::numeric_limits<int>::max();
constexpr int kWidth = 640, kHeight = 480;
constexpr int kPaint = 9;  // the background pattern never holds it

using Region = std::function<bool(int x, int y)>;

// Draws means the call returns, even if nothing of the shape reaches the page; Refused means it
// ends in ProgramEnd.
enum class Outcome { Draws, Refused };

struct ClipCase {
  std::string name;
  std::function<void(ScreenOps&)> draw;
  Outcome outcome = Outcome::Draws;
  // A null region is a strict expectation, not a missing one: the page must then still be exactly
  // the stripes.
  Region painted = nullptr;  // the pixels that take kPaint; none when left out
};

// GoogleTest finds this by argument type; without it a failing case would be shown as the raw
// bytes of the struct.
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

// All four edges are inclusive, so Rect(3, 0, 3, 479) is one column of 480 pixels. The bounds are
// captured by value because the returned function outlives this call.
Region Rect(int left, int top, int right, int bottom) {
  return [=](int x, int y) { return x >= left && x <= right && y >= top && y <= bottom; };
}

// The colour is fixed to kPaint, the one the prediction uses. Leaving out the region says that the
// line or box misses the page entirely.
ClipCase Line(std::string name, int x1, int y1, int x2, int y2, LineKind kind,
              Region painted = nullptr) {
  return {std::move(name), [=](ScreenOps& s) { s.DrawLine(x1, y1, x2, y2, kPaint, kind); },
          Outcome::Draws, std::move(painted)};
}

// No region can be given here, so a refused case also demands an untouched page.
ClipCase Refused(std::string name, std::function<void(ScreenOps&)> draw) {
  return {std::move(name), std::move(draw), Outcome::Refused};
}

// The text has to choose colour 9 itself, with C9 or P9, since the prediction knows no colour but
// kPaint.
ClipCase Drawn(std::string name, std::string text, Region painted = nullptr) {
  return {std::move(name), [text](ScreenOps& s) { s.Draw(text); }, Outcome::Draws,
          std::move(painted)};
}

// A 3 x 2 image of kPaint: planes 0 and 3 set in every row.
ImageBuffer PaintImage() { return {3, 0, 2, 0, 0xE0, 0, 0, 0xE0, 0xE0, 0, 0, 0xE0}; }

// Each name becomes part of a test name, so it has to be unique and made of letters and digits.
std::vector<ClipCase> Cases() {
  using K = LineKind;
  std::vector<ClipCase> cases = {
      Line("FilledBoxWhollyLeft", -50, 10, -10, 400, K::FilledBox),
      Line("FilledBoxWhollyLeftCornersReversed", -10, 400, -50, 10, K::FilledBox),
      Line("FilledBoxWhollyRight", 700, 10, 900, 400, K::FilledBox),
      Line("FilledBoxWhollyAbove", 10, -400, 600, -10, K::FilledBox),
      Line("FilledBoxWhollyBelow", 10, 500, 600, 900, K::FilledBox),
      Line("FilledBoxOverTheWholeRange", -32768, -32768, 32767, 32767, K::FilledBox,
           Rect(0, 0, kWidth - 1, kHeight - 1)),
      Line("FilledBoxOverTheCorner", 600, 470, 700, 500, K::FilledBox, Rect(600, 470, 639, 479)),
      Line("FilledBoxOverTheCornerReversed", 700, 500, 600, 470, K::FilledBox,
           Rect(600, 470, 639, 479)),
      Refused(
          "FilledBoxBeyond16Bits",
          [](ScreenOps& s) { s.DrawLine(-100000, 10, 100000, 20, kPaint, LineKind::FilledBox); }),

      Line("BoxWhollyLeft", -50, 10, -10, 400, K::Box),
      Line("BoxWhollyRight", 700, 10, 900, 400, K::Box),
      Line("BoxWhollyAbove", 10, -400, 600, -10, K::Box),
      Line("BoxWhollyBelow", 10, 500, 600, 900, K::Box),
      Line("BoxAroundThePage", -32768, -32768, 32767, 32767, K::Box),
      Line("BoxOverTheLeftEdgeAndBottom", 5, -100, 700, 100, K::Box,
           [](int x, int y) { return (x == 5 && y <= 100) || (y == 100 && x >= 5); }),
      Refused("BoxBeyond16Bits",
              [](ScreenOps& s) { s.DrawLine(kLow, kLow, kHigh, kHigh, kPaint, LineKind::Box); }),

      Line("LineWhollyLeft", -50, 10, -10, 400, K::Line),
      Line("LineWhollyRight", 650, 10, 900, 400, K::Line),
      Line("LineWhollyAbove", 10, -400, 600, -1, K::Line),
      Line("LineWhollyBelow", 10, 480, 600, 900, K::Line),
      Line("LineAcrossARow", -1000, 7, 1000, 7, K::Line, Rect(0, 7, kWidth - 1, 7)),
      Line("LineDownTheWholeRange", 3, -32768, 3, 32767, K::Line, Rect(3, 0, 3, kHeight - 1)),
      Refused("LineBeyond16Bits",
              [](ScreenOps& s) { s.DrawLine(kLow, 0, kHigh, 0, kPaint, LineKind::Line); }),
      Refused("LineEndBeyond16Bits",
              [](ScreenOps& s) { s.DrawLine(0, 0, 0, 70000, kPaint, LineKind::Line); }),

      {"PixelsJustOffEachEdge",
       [](ScreenOps& s) {
         // The first pair is spelled out to fix the element type of the list; the bare braces
         // after it then convert. The last pixels on the page are 639 and 479, so kWidth and
         // kHeight are the first ones off it.
         for (auto [x, y] : {std::pair{-1, 0}, {kWidth, 0}, {0, -1}, {0, kHeight}, {-32768, 32767}})
           s.PlotPixel(x, y, kPaint);
       }},
      {"PixelInTheLastCorner", [](ScreenOps& s) { s.PlotPixel(639, 479, kPaint); }, Outcome::Draws,
       Rect(639, 479, 639, 479)},
      Refused("PixelBeyond16Bits", [](ScreenOps& s) { s.PlotPixel(kHigh, 0, kPaint); }),
      Refused("ErasedPixelBeyond16Bits", [](ScreenOps& s) { s.ErasePixel(0, -40000); }),

      {"CircleWhollyLeft", [](ScreenOps& s) { s.DrawCircle(-100, 240, 50, kPaint); }},
      {"CircleAroundThePage", [](ScreenOps& s) { s.DrawCircle(320, 240, 32767, kPaint); }},
      {"DotAtTheFarCorner", [](ScreenOps& s) { s.DrawCircle(-32768, -32768, 0, kPaint); }},
      Refused("CircleRadiusBeyond16Bits",
              [](ScreenOps& s) { s.DrawCircle(320, 240, 40000, kPaint); }),
      Refused("CircleRadiusInfinite",
              [](ScreenOps& s) { s.DrawCircle(320, 240, INFINITY, kPaint); }),
      Refused("CircleRadiusNotANumber",
              [](ScreenOps& s) { s.DrawCircle(320, 240, std::nanf(""), kPaint); }),
      Refused("CircleRadiusNegative", [](ScreenOps& s) { s.DrawCircle(320, 240, -1, kPaint); }),
      Refused("CircleCentreBeyond16Bits", [](ScreenOps& s) { s.DrawCircle(kHigh, 0, 5, kPaint); }),

      {"FillsStartedOffEachEdge",
       [](ScreenOps& s) {
         // Colour 7 is the border. A start at 5,-1 that was pulled down to 5,0 would flood the
         // stripes of columns 0 to 6, so a clamped start shows up as painted pixels.
         for (auto [x, y] : {std::pair{-1, 5}, {kWidth, 5}, {5, -1}, {5, kHeight}})
           s.FloodFill(x, y, kPaint, 7);
       }},
      Refused("FillBeyond16Bits", [](ScreenOps& s) { s.FloodFill(kLow, 5, kPaint, 7); }),

      Refused("GrabOverTheLeftEdge",
              [](ScreenOps& s) {
                // Columns -1 to 10 are 12 and rows 0 to 10 are 11. The buffer fits that exactly,
                // so its size can't be what gets the call refused.
                ImageBuffer b(ImageBufferBytes(12, 11));
                s.GrabImage(-1, 0, 10, 10, b);
              }),
      Refused("GrabOverTheRightEdge",
              [](ScreenOps& s) {
                // Again an exact fit, 11 columns by 10 rows; only column 640 is out of range.
                ImageBuffer b(ImageBufferBytes(11, 10));
                s.GrabImage(630, 470, 640, 479, b);
              }),
      Refused("GrabAcrossTheWholeIntRange",
              [](ScreenOps& s) {
                // The width here, kHigh - kLow + 1, is 4294967296 and doesn't fit an int, so the
                // size can't be worked out in int before the corners are checked.
                ImageBuffer b(64);
                s.GrabImage(kLow, 0, kHigh, 0, b);
              }),

      {"PasteIntoTheLastCorner",
       [](ScreenOps& s) { s.PasteImage(637, 478, PaintImage(), PasteRule::Replace); },
       Outcome::Draws, Rect(637, 478, 639, 479)},
      Refused("PasteOverTheRightEdge",
              [](ScreenOps& s) { s.PasteImage(638, 478, PaintImage(), PasteRule::Replace); }),
      Refused("PasteOverTheTopEdge",
              [](ScreenOps& s) { s.PasteImage(0, -1, PaintImage(), PasteRule::Xor); }),
      Refused("PasteAtTheEndOfTheIntRange",
              [](ScreenOps& s) { s.PasteImage(kHigh, kHigh, PaintImage(), PasteRule::Replace); }),
      Refused("PasteOfAnImageLargerThanItsBuffer",
              [](ScreenOps& s) {
                ImageBuffer b = PaintImage();
                // The first four bytes are the width and the height, low byte first. The header
                // now claims 65535 by 65535 pixels while eight bytes of picture follow it.
                b[0] = b[1] = b[2] = b[3] = 0xFF;
                s.PasteImage(0, 0, b, PasteRule::Replace);
              }),
      Refused("PasteOfAnEmptyImage",
              [](ScreenOps& s) {
                s.PasteImage(5, 5, {0, 0, 0, 0}, PasteRule::Replace);
              }),

      // A signed x makes M relative: the far corners are reached from 0,0.
      Drawn("DrawnSquareWhollyOff", "BM0,0BM-100,-100C9R50D50L50U50"),
      // The pen stops at the ends of the range, the line still runs true.
      Drawn("DrawnDiagonalAcrossTheWholeRange",
            "BM0,0BH9999BH9999BH9999BH9999C9F9999F9999F9999F9999F9999F9999F9999F9999",
            [](int x, int y) { return x == y; }),
      Drawn("DrawnScaledMoveToTheEndOfTheRange", "BM0,0C9S255R32767", Rect(0, 0, kWidth - 1, 0)),
      Drawn("DrawnFillStartedOffThePage", "BM0,0BM-10,-10P9,7"),
  };
  // Narrow rows are written in a few wide stores: each width covers exactly its box.
  for (const int width : {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 40}) {
    // The start at 101 is no multiple of 8, so wide stores begin unaligned. Width 1 gives 101 to
    // 101 and width 40 gives 101 to 140; the corners are passed right to left to cover the swap
    // too.
    const int left = 101, right = left + width - 1;
    cases.push_back(Line("FilledBoxOfWidth" + std::to_string(width), right, 52, left, 50,
                         K::FilledBox, Rect(left, 50, right, 52)));
  }
  return cases;
}

class ClippingTest : public ::testing::TestWithParam<ClipCase> {};

// Whatever a shape asks for, only pixels of the page change, and only the ones
// it covers there; a coordinate outside 16 bits is a bad argument.
TEST_P(ClippingTest, OnlyThePartOnThePageIsDrawn) {
  // The outcome is asserted before the pixels are compared: a call that wrongly stops or wrongly
  // returns is reported as that, not as a wrong pixel.
  const ClipCase& c = GetParam();
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  screen.SetScreen(12, 0, 0);
  // One vertical line per column in colours 0 to 7, so a pixel that turns to 9 stands out and one
  // that is shifted or cleared mostly does too.
  for (int x = 0; x < kWidth; ++x) screen.DrawLine(x, 0, x, kHeight - 1, x % 8);
  // This has to be a copy taken before the call; the page itself is about to change.
  std::vector<std::uint8_t> expected(screen.page(0).begin(), screen.page(0).end());
  if (c.painted) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (c.painted(x, y)) expected[static_cast<std::size_t>(y) * kWidth + x] = kPaint;
  }

  // The exception is kept rather than judged in the handler, so that one place below checks both
  // outcomes and the page is still examined after a stop.
  std::optional<ProgramEnd> stop;
  try {
    c.draw(screen);
  } catch (const ProgramEnd& end) {
    stop = end;
  }
  if (c.outcome == Outcome::Refused) {
    ASSERT_TRUE(stop.has_value()) << "not refused";
    EXPECT_EQ(stop->reason, EndReason::Error);
    EXPECT_EQ(stop->detail, "Illegal function call");
  } else {
    ASSERT_FALSE(stop.has_value()) << stop->detail;
  }

  const auto page = screen.page(0);
  // Both ranges have 640 * 480 pixels, which this form of mismatch relies on, as it is given no
  // end for the second. One failure names the first wrong pixel instead of up to 307200 of them.
  const auto [at, want] = std::mismatch(page.begin(), page.end(), expected.begin());
  if (at != page.end()) {
    // Pixels lie row after row: index 1290 is column 1290 % 640 = 10 of row 1290 / 640 = 2.
    const auto i = static_cast<int>(at - page.begin());
    ADD_FAILURE() << "pixel (" << i % kWidth << "," << i / kWidth << ") is " << int{*at}
                  << ", expected " << int{*want};
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ClippingTest, ::testing::ValuesIn(Cases()),
                         [](const auto& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace brax
