#include "screen/draw_cache.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "screen/screen_ops.hpp"

namespace brax {
namespace {

const std::vector<SpriteRun> kRuns{{0, 0, 9}, {1, 0, 9}};

// Switched off, the cache forgets what it held and keeps nothing more, so
// every string is worked out and every sprite is drawn afresh; switched on
// again it starts empty.
TEST(DrawCache, OffItKeepsNothingAndOnAgainItStartsEmpty) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  screen.SetScreen(12, 0, 0);
  const DrawStart start = DrawStart::Of(screen.pen(), screen.mode());
  screen.Draw("C4 R20 D5");
  screen.CacheSprite(7, 100, 100, kRuns, start);
  ASSERT_EQ(screen.cache().memo().size(), 1u);
  ASSERT_EQ(screen.cache().Sprites(7).size(), 1u);
  EXPECT_TRUE(screen.BlitCached(7, 300, 200, start));

  screen.cache().SetEnabled(false);
  EXPECT_EQ(screen.cache().memo().size(), 0u);
  EXPECT_TRUE(screen.cache().Sprites(7).empty());
  screen.Draw("C4 R20 D5");
  screen.CacheSprite(7, 100, 100, kRuns, start);
  EXPECT_EQ(screen.cache().memo().size(), 0u);
  EXPECT_TRUE(screen.cache().Sprites(7).empty());
  EXPECT_FALSE(screen.BlitCached(7, 300, 200, start));

  screen.cache().SetEnabled(true);
  EXPECT_EQ(screen.cache().memo().size(), 0u);
  screen.Draw("C4 R20 D5");
  EXPECT_EQ(screen.cache().memo().size(), 1u);
}

TEST(DrawCache, KeepsAFewSpritesAKeyAndOnlySoManyKeys) {
  DrawCache cache;
  for (std::size_t n = 0; n < DrawCache::kSpritesPerKey + 2; ++n) cache.Keep(3, Sprite{});
  EXPECT_EQ(cache.Sprites(3).size(), DrawCache::kSpritesPerKey);
  EXPECT_TRUE(cache.Sprites(2).empty());
  cache.Keep(DrawCache::kKeys, Sprite{});
  EXPECT_TRUE(cache.Sprites(DrawCache::kKeys).empty());
  cache.Keep(DrawCache::kKeys - 1, Sprite{});
  EXPECT_EQ(cache.Sprites(DrawCache::kKeys - 1).size(), 1u);
  cache.SetEnabled(false);
  cache.Keep(3, Sprite{});
  EXPECT_TRUE(cache.Sprites(3).empty()) << "kept with the cache off";
}

// A sprite is blitted only in the mode it was grabbed in, from the start it
// was grabbed with, and where it lies wholly on the page.
TEST(DrawCache, ASpriteIsBlittedOnlyWhereAndWhenItStandsForTheDrawing) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  screen.SetScreen(12, 0, 0);
  const DrawStart start = DrawStart::Of(screen.pen(), screen.mode());
  screen.CacheSprite(1, 50, 50, kRuns, start);
  DrawStart other = start;
  other.colour = 3;
  EXPECT_FALSE(screen.BlitCached(1, 300, 200, other)) << "another start";
  EXPECT_FALSE(screen.BlitCached(1, 635, 200, start)) << "off the right edge";
  EXPECT_FALSE(screen.BlitCached(2, 300, 200, start)) << "another key";
  screen.CacheSprite(4, 635, 200, kRuns, start);
  EXPECT_TRUE(screen.cache().Sprites(4).empty()) << "grabbed off the page";
  screen.SetScreen(8, 0, 0);
  EXPECT_FALSE(screen.BlitCached(1, 300, 100, start)) << "another mode";
}

}  // namespace
}  // namespace brax
