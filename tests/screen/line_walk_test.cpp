// The plain lines and the draw memo's cached lines walk the same pixels: in
// every octant, along the axes, and clipped at every edge of the page.

#include "screen/line_walk.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "fake_platform.hpp"
#include "screen/display.hpp"
#include "screen/draw_memo.hpp"

namespace brax {
namespace {

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

// Mode 12 is 640 x 480.
const LineCase kLines[] = {
    {"EastNorthEast", 300, 240, 341, 225},     {"NorthNorthEast", 300, 240, 315, 199},
    {"NorthNorthWest", 300, 240, 285, 199},    {"WestNorthWest", 300, 240, 259, 225},
    {"WestSouthWest", 300, 240, 259, 255},     {"SouthSouthWest", 300, 240, 285, 281},
    {"SouthSouthEast", 300, 240, 315, 281},    {"EastSouthEast", 300, 240, 341, 255},
    {"Diagonal", 300, 240, 270, 210},          {"Horizontal", 341, 240, 300, 240},
    {"Vertical", 300, 199, 300, 240},          {"OnePixel", 300, 240, 300, 240},
    {"ClippedLeft", -30, 100, 40, 131},        {"ClippedRight", 600, 300, 680, 257},
    {"ClippedTop", 100, -25, 117, 60},         {"ClippedBottom", 500, 440, 470, 530},
    {"AcrossACorner", -10, 20, 25, -15},       {"BothEndsOff", -50, 200, 700, 260},
    {"HorizontalClipped", -40, 479, 700, 479}, {"VerticalClipped", 639, -20, 639, 500},
    {"WhollyOff", -60, -5, -2, -40},
};

class LineWalkTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineWalkTest, PlainAndCachedLinesPaintTheSamePixels) {
  const LineCase& c = GetParam();
  testing::FakePlatform platform;
  Display display(platform);
  display.ResetMode(*FindMode(12), 0, 0);
  const int w = display.mode_info().width, h = display.mode_info().height;
  display.RawLine(c.x1, c.y1, c.x2, c.y2, 9);

  // The memo keeps a line as offsets from its box, on a page wide enough for
  // it; those of them that land on the page are what a replay paints.
  DrawEffect effect;
  DrawEffect::Op line;
  const int left = std::min(c.x1, c.x2), top = std::min(c.y1, c.y2);
  line.x1 = c.x1 - left;
  line.y1 = c.y1 - top;
  line.x2 = c.x2 - left;
  line.y2 = c.y2 - top;
  effect.ops.push_back(line);
  constexpr int kWide = 1024;
  effect.Rasterise(kWide, kWide);
  ASSERT_LE(effect.left, effect.right) << "the line's pixels were not kept";
  std::vector<std::uint8_t> expected(static_cast<std::size_t>(w) * h, 0);
  for (const std::int32_t offset : effect.pixels) {
    const int x = left + offset % kWide, y = top + offset / kWide;
    if (x >= 0 && y >= 0 && x < w && y < h) expected[static_cast<std::size_t>(y) * w + x] = 9;
  }

  const std::span<const std::uint8_t> drawn = display.page(0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * w + x;
      ASSERT_EQ(drawn[at], expected[at]) << "pixel " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, LineWalkTest, ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<LineCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// The walk itself: both end points, each step one pixel on, in every
// direction.
TEST(WalkLine, StepsOnePixelAtATimeFromEndToEnd) {
  for (const LineCase& c : kLines) {
    std::vector<std::pair<int, int>> seen;
    WalkLine(c.x1, c.y1, c.x2, c.y2, [&](int x, int y) { seen.emplace_back(x, y); });
    ASSERT_FALSE(seen.empty()) << c.name;
    EXPECT_EQ(seen.front(), std::make_pair(c.x1, c.y1)) << c.name;
    EXPECT_EQ(seen.back(), std::make_pair(c.x2, c.y2)) << c.name;
    const int length = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
    EXPECT_EQ(static_cast<int>(seen.size()), length) << c.name;
    for (std::size_t i = 1; i < seen.size(); ++i) {
      EXPECT_LE(std::abs(seen[i].first - seen[i - 1].first), 1) << c.name;
      EXPECT_LE(std::abs(seen[i].second - seen[i - 1].second), 1) << c.name;
    }
  }
}

}  // namespace
}  // namespace brax
