// A fill paints exactly the pixels 4-connected to its start that are not
// border, whatever colours they held: checked against a plain flood fill.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "screen/screen_ops.hpp"

namespace brax {
namespace {

using Page = std::vector<std::uint8_t>;

// Takes the page by value, so the caller's copy stays as it was and the filled one is returned. It
// walks the region with an explicit stack, which keeps a region of 64000 pixels from deepening the
// call stack. A start off the page or on the border returns the page unchanged.
Page ReferenceFill(Page page, int width, int height, int x, int y, int paint, int border) {
  if (x < 0 || y < 0 || x >= width || y >= height || page[y * width + x] == border) return page;
  std::vector<bool> seen(page.size());
  std::vector<std::pair<int, int>> todo{{x, y}};
  // Visited pixels need their own record, since a pixel already holding the paint is no barrier
  // and colour alone can't tell whether it was handled. Without it neighbours would push each
  // other endlessly.
  seen[y * width + x] = true;
  while (!todo.empty()) {
    const auto [px, py] = todo.back();
    todo.pop_back();
    page[py * width + px] = static_cast<std::uint8_t>(paint);
    // Sides only, no diagonals: two border pixels that touch at a corner hold the fill back.
    const std::pair<int, int> next[] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
    for (const auto& [nx, ny] : next) {
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
      const int i = ny * width + nx;
      if (seen[i] || page[i] == border) continue;
      // Marked when pushed, not when popped, so a pixel with several painted neighbours enters the
      // stack once. It also lets paint equal border, as painted pixels are never judged again.
      seen[i] = true;
      todo.push_back({nx, ny});
    }
  }
  return page;
}

Page PageOf(const ScreenOps& screen, int n) {
  // Copied out, so that later drawing on the screen can't alter a page held for comparison.
  const auto page = screen.page(n);
  return {page.begin(), page.end()};
}

::testing::AssertionResult SamePage(const Page& actual, const Page& expected, int width) {
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i])
      return ::testing::AssertionFailure() << "pixel (" << i % width << "," << i / width << ") is "
                                           << int{actual[i]} << ", expected " << int{expected[i]};
  }
  return ::testing::AssertionSuccess();
}

// Speckles in every colour but the border, thick enough to leave pockets.
void Noise(ScreenOps& screen, std::uint32_t seed, int border, int density) {
  // The same seed gives the same speckles every time, which the draw string rounds rely on to
  // rebuild their background.
  const ModeInfo& info = screen.mode_info();
  for (int y = 0; y < info.height; ++y) {
    for (int x = 0; x < info.width; ++x) {
      seed = seed * 1103515245u + 12345u;
      // Of 100 rolls about density become border, the next 20 a colour, and the rest leave the
      // pixel alone: with density 30, rolls 0 to 29, 30 to 49 and 50 to 99.
      const int roll = static_cast<int>(seed >> 16) % 100;
      if (roll < density) {
        screen.PlotPixel(x, y, border);
      } else if (roll < density + 20) {
        const int colour = static_cast<int>((seed >> 8) % 16);
        // A colour that hits the border moves on by one, so border 6 turns a 6 into a 7 and the
        // share of border pixels stays at density.
        screen.PlotPixel(x, y, colour == border ? (colour + 1) % 16 : colour);
      }
    }
  }
}

struct FillCase {
  const char* name;
  std::function<void(ScreenOps&)> background;
  int x, y, paint, border;
};

// Coordinates count on the 320 x 200 page the test sets up, where 319, 199 is the last pixel.
const FillCase kFills[] = {
    {"an empty page, wholly", [](ScreenOps&) {}, 100, 100, 3, 15},
    {"a start already in the paint, among pockets of it",
     [](ScreenOps& s) {
       s.DrawLine(50, 50, 150, 120, 4, LineKind::FilledBox);
       for (int x = 60; x < 140; x += 7) s.DrawLine(x, 55, x + 2, 115, 2, LineKind::FilledBox);
       s.DrawLine(40, 40, 160, 130, 15, LineKind::Box);
     },
     50, 50, 4, 15},
    {"paint and border the same",
     [](ScreenOps& s) {
       s.DrawLine(20, 20, 200, 150, 5, LineKind::Box);
       s.DrawLine(60, 60, 90, 90, 5, LineKind::Box);
     },
     30, 30, 5, 5},
    {"a diagonal gap it must not leak through",
     [](ScreenOps& s) {
       s.DrawLine(10, 10, 110, 110, 9, LineKind::Line);  // one-pixel steps, corners only touching
       s.DrawLine(10, 10, 110, 10, 9, LineKind::Line);
       s.DrawLine(110, 10, 110, 110, 9, LineKind::Line);
     },
     100, 20, 6, 9},
    {"a one-pixel slit it runs through",
     [](ScreenOps& s) {
       // Row 100 is closed from 0 to 318, so the lower half can be reached through pixel (319,
       // 100) alone.
       s.DrawLine(0, 100, 318, 100, 9, LineKind::Line);  // the last column stays open
     },
     5, 5, 2, 9},
    {"every edge of the page",
     [](ScreenOps& s) { s.DrawLine(100, 60, 200, 140, 9, LineKind::Box); }, 0, 0, 1, 9},
    {"a start on the bottom-right pixel", [](ScreenOps& s) { s.DrawLine(0, 0, 50, 50, 1); }, 319,
     199, 12, 1},
    {"a region reached only round corners: a spiral",
     [](ScreenOps& s) {
       // Walls that leave one corridor winding in from the outside.
       for (int k = 0; k < 8; ++k) {
         const int a = 10 + 10 * k, b = 190 - 10 * k;
         s.DrawLine(a, a, 310 - 10 * k, a, 7);
         s.DrawLine(310 - 10 * k, a, 310 - 10 * k, b, 7);
         s.DrawLine(310 - 10 * k, b, a + 10, b, 7);
         // Stops short of the next turn's top wall, which starts in this same column. For k = 0 it
         // runs up column 20 to row 30 and the next wall begins at (20, 20), leaving rows 21 to 29
         // open.
         s.DrawLine(a + 10, b, a + 10, a + 20, 7);
       }
     },
     100, 100, 11, 7},
    {"a start on the border does nothing", [](ScreenOps& s) { s.DrawLine(0, 50, 319, 50, 3); }, 10,
     50, 8, 3},
    {"speckles, sparse", [](ScreenOps& s) { Noise(s, 7, 6, 30); }, 160, 100, 3, 6},
    {"speckles, near the point of breaking up", [](ScreenOps& s) { Noise(s, 11, 0, 42); }, 3, 4, 13,
     0},
    {"speckles, the paint among them", [](ScreenOps& s) { Noise(s, 99, 2, 35); }, 319, 0, 5, 2},
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of FillCase; failures
// then show the name instead of raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FloodFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FloodFillTest, PaintsWhatAPlainFloodFillPaints) {
  const FillCase& c = GetParam();
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  screen.SetScreen(7, 0, 0);  // 320 x 200, several pages
  c.background(screen);
  screen.CopyPage(0, 1);
  const int w = screen.mode_info().width, h = screen.mode_info().height;
  // Worked out before the fill, while page 0 still holds the bare background.
  const Page expected = ReferenceFill(PageOf(screen, 0), w, h, c.x, c.y, c.paint, c.border);

  screen.FloodFill(c.x, c.y, c.paint, c.border);
  EXPECT_TRUE(SamePage(PageOf(screen, 0), expected, w));
  // The pages know what changed: a copy carries the whole fill over.
  screen.CopyPage(0, 1);
  EXPECT_TRUE(SamePage(PageOf(screen, 1), expected, w)) << "on the copy";

  // The same again through a draw string, twice, the second time from the
  // screen's memo of it.
  for (int round = 0; round < 2; ++round) {
    // Backgrounds may leave pixels undrawn, and there the previous fill would show through.
    screen.ClearScreen();
    c.background(screen);
    // BM moves without drawing, and the P string then fills from that point, so the position must
    // last from one Draw call to the next.
    screen.Draw("BM" + std::to_string(c.x) + "," + std::to_string(c.y));
    screen.Draw("P" + std::to_string(c.paint) + "," + std::to_string(c.border));
    EXPECT_TRUE(SamePage(PageOf(screen, 0), expected, w)) << "drawn, round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Areas, FloodFillTest, ::testing::ValuesIn(kFills),
                         [](const ::testing::TestParamInfo<FillCase>& param_info) {
                           // Test names allow no spaces or punctuation and must be unique, so two
                           // cases may not differ in such characters alone.
                           std::string name = param_info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// One fill after another on the same page: none leaves a trace in the next.
TEST(FloodFill, FillsInARowEachSeeThePageAsTheLastLeftIt) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  screen.SetScreen(7, 0, 0);
  Noise(screen, 5, 4, 33);
  const int w = screen.mode_info().width, h = screen.mode_info().height;
  Page expected = PageOf(screen, 0);
  const struct {
    int x, y, paint, border;
  } fills[] = {{10, 10, 4, 4}, {200, 150, 9, 4}, {200, 150, 4, 9}, {300, 20, 0, 4}, {5, 190, 4, 0}};
  for (const auto& f : fills) {
    // Built on the previous expected page, not on the screen, so a wrong fill can't slip into the
    // reference.
    expected = ReferenceFill(expected, w, h, f.x, f.y, f.paint, f.border);
    screen.FloodFill(f.x, f.y, f.paint, f.border);
    // Stops at the first mismatch, as later fills would start from a page that is already wrong.
    ASSERT_TRUE(SamePage(PageOf(screen, 0), expected, w))
        << "after the fill at " << f.x << "," << f.y;
  }
}

}  // namespace
}  // namespace brax
