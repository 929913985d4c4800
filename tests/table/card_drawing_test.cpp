#include "table/card_drawing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "case_name.hpp"
#include "table/table_test_support.hpp"

namespace brax {
namespace {

using testing::TableFixture;

constexpr int kX = 20, kY = 185;

std::vector<std::uint8_t> Page(const ScreenOps& screen) {
  return {screen.page(0).begin(), screen.page(0).end()};
}

struct Box {
  int x0 = 9999, x1 = -9999, y0 = 9999, y1 = -9999;
  bool operator==(const Box&) const = default;
};

// The extent of the marks (anything not white) inside a part of the face.
Box MarkBox(const ScreenOps& screen, int x0, int x1, int y0, int y1) {
  Box box;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (screen.PixelAt(x, y, 0) == 15) continue;
      box.x0 = std::min(box.x0, x);
      box.x1 = std::max(box.x1, x);
      box.y0 = std::min(box.y0, y);
      box.y1 = std::max(box.y1, y);
    }
  }
  return box;
}

TEST(DrawCard, DrawsTheFaceWithRoundedCornersBorderAndShadow) {
  TableFixture f;
  ScreenOps& screen = f.game.screen;
  screen.ChangeMode(8);
  DrawCard(f.game, kX, kY, 5, 2, 0);
  struct Point {
    int dx, dy, attribute;
  };
  for (const Point& p :
       {Point{1, -1, 15}, Point{50, -35, 15}, Point{99, -69, 15}, Point{0, 0, 0}, Point{100, 0, 0},
        Point{100, -70, 0}, Point{0, -70, 0}, Point{-1, -35, 0}, Point{101, -35, 0},  // the border
        Point{103, 3, 7}, Point{106, -10, 7}, Point{50, 5, 7},                        // the shadow
        Point{5, 5, 0}, Point{106, 5, 0}, Point{106, -66, 0}, Point{107, 0, 0}, Point{108, 0, 0},
        Point{50, 6, 0}, Point{50, -72, 0}}) {
    EXPECT_EQ(screen.PixelAt(kX + p.dx, kY + p.dy, 0), p.attribute) << p.dx << "," << p.dy;
  }
  // Face down: a plain white face without any mark.
  EXPECT_EQ(MarkBox(screen, kX + 1, kX + 99, kY - 69, kY - 1), Box{});
}

TEST(DrawCard, AFaceUpCardCoversTheFaceDownOneCompletely) {
  for (int suit = 1; suit <= 4; ++suit) {
    TableFixture both, alone;
    both.game.screen.ChangeMode(8);
    alone.game.screen.ChangeMode(8);
    DrawCard(both.game, kX, kY, 12, static_cast<std::int16_t>(suit), 0);
    DrawCard(both.game, kX, kY, 12, static_cast<std::int16_t>(suit), -1);
    DrawCard(alone.game, kX, kY, 12, static_cast<std::int16_t>(suit), -1);
    EXPECT_EQ(Page(both.game.screen), Page(alone.game.screen)) << suit;
  }
}

TEST(DrawCard, RedSuitsMarkInAttributeFourAndBlackSuitsInZero) {
  for (int rank = 1; rank <= 13; ++rank) {
    for (int suit = 1; suit <= 4; ++suit) {
      TableFixture f;
      f.game.screen.ChangeMode(8);
      DrawCard(f.game, kX, kY, static_cast<std::int16_t>(rank), static_cast<std::int16_t>(suit),
               -1);
      std::set<int> colours;
      int marks = 0;
      for (int y = kY - 69; y <= kY - 1; ++y) {
        for (int x = kX + 1; x <= kX + 99; ++x) {
          const int a = f.game.screen.PixelAt(x, y, 0);
          colours.insert(a);
          marks += a != 15;
        }
      }
      const int ink = suit == 1 || suit == 3 ? 4 : 0;
      EXPECT_EQ(colours, (std::set<int>{ink, 15})) << rank << "/" << suit;
      // The filled middle sign alone covers well over a hundred pixels.
      EXPECT_GT(marks, 150) << rank << "/" << suit;
    }
  }
}

struct RankCase {
  int rank;
  Box upright, turned;  // relative to the card's corner (x, y)
};

class RankMarkTest : public ::testing::TestWithParam<RankCase> {};

TEST_P(RankMarkTest, StandsInTheCornersWithinItsExtent) {
  const RankCase& c = GetParam();
  for (int suit : {1, 2}) {
    TableFixture f;
    f.game.screen.ChangeMode(8);
    DrawCard(f.game, kX, kY, static_cast<std::int16_t>(c.rank), static_cast<std::int16_t>(suit),
             -1);
    Box up = MarkBox(f.game.screen, kX + 1, kX + 40, kY - 69, kY - 59);
    Box down = MarkBox(f.game.screen, kX + 60, kX + 99, kY - 11, kY - 1);
    for (Box* b : {&up, &down}) {
      b->x0 -= kX;
      b->x1 -= kX;
      b->y0 -= kY;
      b->y1 -= kY;
    }
    EXPECT_EQ(up, c.upright) << "rank " << c.rank << " suit " << suit;
    EXPECT_EQ(down, c.turned) << "rank " << c.rank << " suit " << suit;
  }
}

constexpr Box kUp{4, 8, -66, -60}, kDown{93, 97, -10, -4};

INSTANTIATE_TEST_SUITE_P(
    Ranks, RankMarkTest,
    ::testing::Values(RankCase{1, kUp, kDown}, RankCase{2, kUp, kDown}, RankCase{3, kUp, kDown},
                      RankCase{4, kUp, kDown}, RankCase{5, kUp, kDown}, RankCase{6, kUp, kDown},
                      RankCase{7, kUp, kDown}, RankCase{8, kUp, kDown}, RankCase{9, kUp, kDown},
                      RankCase{10, Box{4, 13, -66, -60}, Box{88, 97, -10, -4}},
                      RankCase{11, Box{4, 9, -66, -60}, Box{92, 97, -10, -4}},
                      RankCase{12, Box{4, 8, -66, -59}, Box{93, 97, -11, -4}},
                      RankCase{13, kUp, kDown}),
    [](const auto& param_info) { return testing::CaseName("rank", param_info.param.rank); });

TEST(DrawCard, EachEarlierCardStaysInViewAsAStripWithItsCornerMarks) {
  TableFixture first, hand;
  first.game.screen.ChangeMode(8);
  hand.game.screen.ChangeMode(8);
  DrawCard(first.game, kX, kY, 1, 4, -1);
  DrawCard(hand.game, kX, kY, 1, 4, -1);
  DrawCard(hand.game, kX + 20, kY, 13, 1, -1);
  int differing = 0, marks = 0;
  for (int y = kY - 71; y <= kY + 1; ++y) {
    for (int x = kX - 1; x <= kX + 18; ++x) {
      differing += first.game.screen.PixelAt(x, y, 0) != hand.game.screen.PixelAt(x, y, 0);
      marks += hand.game.screen.PixelAt(x, y, 0) == 0 && y > kY - 69 && y < kY - 1 && x > kX;
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(marks, 10);  // the ace and the small spade of the first card
}

// The screen draws a mark it has drawn before from what it did then; every
// face, again at other places of the table, must come out as drawn afresh.
TEST(DrawCard, EveryFaceDrawnAgainElsewhereIsAsDrawnAfresh) {
  TableFixture dealt;
  ScreenOps& screen = dealt.game.screen;
  screen.ChangeMode(8);
  for (int suit = 1; suit <= 4; ++suit) {
    for (int rank = 1; rank <= 13; ++rank) DrawCard(dealt.game, kX, kY, rank, suit, -1);
  }
  for (const auto& [x, y] : {std::pair{kX + 20, 85}, std::pair{kX + 200, kY}}) {
    for (int suit = 1; suit <= 4; ++suit) {
      for (int rank = 1; rank <= 13; ++rank) {
        TableFixture fresh;
        fresh.game.screen.ChangeMode(8);
        screen.ClearScreen();
        for (Game* game : {&dealt.game, &fresh.game}) {
          DrawCard(*game, static_cast<std::int16_t>(x - 20), static_cast<std::int16_t>(y), 12, 2,
                   0);
          DrawCard(*game, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                   static_cast<std::int16_t>(rank), static_cast<std::int16_t>(suit), -1);
        }
        ASSERT_EQ(Page(screen), Page(fresh.game.screen)) << rank << " of " << suit << " at " << x;
        const Pen &p = screen.pen(), &q = fresh.game.screen.pen();
        ASSERT_EQ(std::tie(p.x, p.y, p.colour, p.has_angle, p.cos_t, p.sin_times_a),
                  std::tie(q.x, q.y, q.colour, q.has_angle, q.cos_t, q.sin_times_a));
      }
    }
  }
}

// Scatters colours over the card's place and a margin round it.
void Scatter(ScreenOps& screen, int x, int y, unsigned seed, std::vector<int> colours) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> pick(0, colours.size() - 1);
  for (int py = y - 80; py <= y + 14; ++py) {
    for (int px = x - 10; px <= x + 117; ++px) screen.PlotPixel(px, py, colours[pick(random)]);
  }
}

// The table draws each card once and then blits that sprite again, so
// the sprite must be the card's alone: every card, dealt again onto a table
// unlike the one it was first drawn on, comes out as drawn afresh there.
TEST(DrawCard, EveryCardBlittedAgainIsAsDrawnAfreshOnAnyTable) {
  std::vector<int> all(16);
  for (int c = 0; c < 16; ++c) all[static_cast<std::size_t>(c)] = c;
  // Black and red under the marks, the colours their fills stop at.
  const std::vector<std::vector<int>> tables{all, {0, 4}, {4}, {0}};
  for (int kind = 0; kind <= 52; ++kind) {
    const auto rank = static_cast<std::int16_t>(kind == 0 ? 1 : (kind - 1) % 13 + 1);
    const auto suit = static_cast<std::int16_t>(kind == 0 ? 1 : (kind - 1) / 13 + 1);
    const Flag face_up = kind == 0 ? kFalse : -1;
    for (std::size_t t = 0; t < tables.size(); ++t) {
      TableFixture dealt, fresh;
      ScreenOps& again = dealt.game.screen;
      again.ChangeMode(8);
      fresh.game.screen.ChangeMode(8);
      const unsigned seed = static_cast<unsigned>(kind * 8 + t);
      const Pen start = again.pen();
      Scatter(again, kX, kY, seed, all);
      again.pen() = start;
      DrawCard(dealt.game, kX, kY, rank, suit, face_up);
      again.ClearScreen();
      constexpr int kLaterX = 300, kLaterY = 90;
      // Where the pen stands within a pixel is of no account to a card, nor
      // its colour to a face.
      Pen later = start;
      later.x += 77;
      later.y += 200;
      if (face_up != kFalse) later.colour = 9;
      for (ScreenOps* screen : {&again, &fresh.game.screen}) {
        Scatter(*screen, kLaterX, kLaterY, seed + 1000, tables[t]);
        screen->pen() = later;
      }
      DrawCard(dealt.game, kLaterX, kLaterY, rank, suit, face_up);
      DrawCard(fresh.game, kLaterX, kLaterY, rank, suit, face_up);
      // Cached once, and blitted the second time.
      ASSERT_EQ(again.cache().Sprites(static_cast<std::size_t>(kind)).size(), 1u);
      ASSERT_EQ(Page(again), Page(fresh.game.screen))
          << rank << " of " << suit << " up " << face_up << ", table " << t;
      const Pen &p = again.pen(), &q = fresh.game.screen.pen();
      ASSERT_EQ(std::tie(p.x, p.y, p.colour, p.scale, p.has_angle, p.cos_t, p.sin_times_a,
                         p.sin_over_a, p.blind, p.no_update),
                std::tie(q.x, q.y, q.colour, q.scale, q.has_angle, q.cos_t, q.sin_times_a,
                         q.sin_over_a, q.blind, q.no_update));
    }
  }
}

TEST(DrawCard, ACardPartlyOffThePageIsDrawnAfreshEachTime) {
  TableFixture twice, once;
  twice.game.screen.ChangeMode(8);
  once.game.screen.ChangeMode(8);
  for (int n = 0; n < 2; ++n) DrawCard(twice.game, 560, 60, 7, 3, -1);
  DrawCard(once.game, 560, 60, 7, 3, -1);
  EXPECT_TRUE(twice.game.screen.cache().Sprites(2 * 13 + 7).empty());
  EXPECT_EQ(Page(twice.game.screen), Page(once.game.screen));
}

// With the cache off every card is drawn afresh, and the table comes out as
// with the sprites blitted.
TEST(DrawCard, WithTheCacheOffNothingIsKeptAndTheTableIsTheSame) {
  TableFixture cached, uncached;
  uncached.game.screen.cache().SetEnabled(false);
  for (TableFixture* f : {&cached, &uncached}) {
    f->game.screen.ChangeMode(8);
    for (int n = 0; n < 3; ++n) {
      DrawCard(f->game, static_cast<std::int16_t>(kX + 40 * n), kY, 12, 4, -1);
      DrawCard(f->game, static_cast<std::int16_t>(kX + 40 * n), kY + 90, 1, 1, kFalse);
    }
  }
  ASSERT_FALSE(cached.game.screen.cache().Sprites(3 * 13 + 12).empty());
  EXPECT_TRUE(uncached.game.screen.cache().Sprites(3 * 13 + 12).empty());
  EXPECT_TRUE(uncached.game.screen.cache().Sprites(0).empty());
  EXPECT_EQ(uncached.game.screen.cache().memo().size(), 0u);
  EXPECT_EQ(Page(cached.game.screen), Page(uncached.game.screen));
}

// The back sets no colour of its own, so the pen keeps the one it came with,
// whether the back is drawn or blitted.
TEST(DrawCard, TheBackLeavesThePensColourAsItWas) {
  TableFixture f;
  ScreenOps& screen = f.game.screen;
  screen.ChangeMode(8);
  for (const int colour : {15, 9, 4}) {
    screen.pen().colour = colour;
    DrawCard(f.game, kX, kY, 1, 1, kFalse);
    EXPECT_EQ(screen.pen().colour, colour);
  }
}

TEST(DrawCard, ARankOrSuitOutsideTheTablesIsAnError) {
  TableFixture f;
  f.game.screen.ChangeMode(8);
  for (auto [rank, suit] : {std::pair{0, 1}, std::pair{14, 1}, std::pair{1, 0}, std::pair{1, 5}}) {
    try {
      DrawCard(f.game, kX, kY, static_cast<std::int16_t>(rank), static_cast<std::int16_t>(suit),
               -1);
      ADD_FAILURE() << rank << "/" << suit;
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.reason, EndReason::Error);
    }
  }
}

}  // namespace
}  // namespace brax
