/*
 * Tests how palette-indexed pixels become 32-bit ARGB values, and how FrameCopy tells whether a
 * frame differs from the one it holds. LevelTo8Bit stretches the palette's levels 0 to 63 over 0
 * to 255. Frame owns the pixels and palette that its views point into.
 */
#include "output/frame_colours.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brax {
namespace {

TEST(PaletteLevels, SixtyFourLevelsSpreadOverTheFullRange) {
  EXPECT_EQ(LevelTo8Bit(0), 0);
  EXPECT_EQ(LevelTo8Bit(21), 85);
  EXPECT_EQ(LevelTo8Bit(42), 170);
  EXPECT_EQ(LevelTo8Bit(63), 255);
  for (int level = 0; level < 64; ++level) {
    // Rounded, not cut off: level 32 gives 129.52 and so 130.
    const auto expected = static_cast<int>(std::lround(level * 255.0 / 63.0));
    EXPECT_EQ(LevelTo8Bit(static_cast<std::uint8_t>(level)), expected) << "level " << level;
  }
}

struct Frame {
  std::vector<std::uint8_t> pixels;
  Palette palette{};
  // The view borrows from this Frame and must not outlive it or a reallocation of pixels.
  FrameView View(int mode, int width, int height) const {
    return FrameView{mode, width, height, pixels.data(), &palette};
  }
};

TEST(FrameColours, EachAttributeTakesItsPaletteEntry) {
  Frame f;
  f.pixels = {0, 1, 15, 0x13};  // the high bits of an attribute byte are not a colour
  f.palette[0] = {0, 0, 0};
  f.palette[1] = {63, 0, 0};
  f.palette[3] = {0, 42, 21};
  f.palette[15] = {63, 63, 63};
  std::vector<std::uint32_t> argb;
  FrameToArgb(f.View(8, 2, 2), argb);
  // 0x13 keeps its low four bits, 3, whose levels 0, 42, 21 become 00, AA, 55.
  EXPECT_EQ(argb, (std::vector<std::uint32_t>{0xFF000000u, 0xFFFF0000u, 0xFFFFFFFFu, 0xFF00AA55u}));
}

TEST(FrameColours, CharacterScreenHasNoPixels) {
  // Starts with stale values, so an untouched vector would fail.
  std::vector<std::uint32_t> argb(5, 7);
  FrameToArgb(FrameView{}, argb);
  EXPECT_TRUE(argb.empty());
}

TEST(FrameCopy, NoticesEveryChangeThatShows) {
  Frame f;
  f.pixels.assign(6, 2);
  FrameCopy copy;
  EXPECT_FALSE(copy.Matches(f.View(7, 3, 2)));  // nothing shown yet
  copy.Assign(f.View(7, 3, 2));
  EXPECT_TRUE(copy.Matches(f.View(7, 3, 2)));

  Frame pixel = f;
  pixel.pixels[5] = 3;
  EXPECT_FALSE(copy.Matches(pixel.View(7, 3, 2)));
  Frame palette = f;
  // The pixels all use entry 2, so this change is visible.
  palette.palette[2].g = 1;
  EXPECT_FALSE(copy.Matches(palette.View(7, 3, 2)));
  EXPECT_FALSE(copy.Matches(f.View(8, 3, 2)));
  // Same mode and same six pixels; only the shape differs.
  EXPECT_FALSE(copy.Matches(f.View(7, 2, 3)));

  // The copy stands on its own when the game's page changes afterwards.
  f.pixels[0] = 9;
  const FrameView kept = copy.View();
  EXPECT_EQ(kept.pixels[0], 2);
  EXPECT_EQ(kept.width, 3);
  EXPECT_EQ(kept.height, 2);
}

TEST(FrameCopy, CharacterScreenFramesMatchEachOther) {
  FrameCopy copy;
  copy.Assign(FrameView{});
  EXPECT_TRUE(copy.Matches(FrameView{}));
  EXPECT_EQ(copy.View().pixels, nullptr);
}

}  // namespace
}  // namespace brax
