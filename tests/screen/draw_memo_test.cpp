// A draw string the screen has seen before is drawn from what it did then:
// wherever and however it is drawn again, the page and the pen end as when the
// string is worked out afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "screen/screen_ops.hpp"

namespace brax {
namespace {

struct Case {
  const char* name;
  int mode_before;           // where the string is first drawn
  const char* start_before;  // the draw strings that bring the pen there
  int mode;                  // where it is drawn again
  const char* background;    // drawn first, on both screens
  const char* start;
  const char* text;
};

// The big heart of the cards: lines, then a fill inside them.
constexpr const char* kHeart = "HUH2UH2UH2UHU3EUE2R3F2E2R3F2DFD3GDG2DG2DG2DGBU5P4,4";

const Case kCases[] = {
    {"a turned title letter at scale 12", 12, "S12TA5C12BM60,100", 12, "", "S12TA5C12BM300,150",
     "U8R4F1D2G1NL4F1D2G1NL4BR3"},
    {"turned strokes reaching off the page's left", 12, "S12TA5C12BM60,100", 12, "",
     "S12TA5C12BM5,100", "L4U8R8D8"},
    {"turned strokes reaching off the page's right", 12, "S12TA5C12BM60,100", 12, "",
     "S12TA5C12BM630,100", "L4U8R8D8"},
    {"lines longer than the page", 12, "C2BM100,100", 12, "", "C2BM50,20", "R2000D5L1990"},
    {"a filled mark elsewhere", 8, "C4BM70,160", 8, "C15BM40,120R60U60L60D60", "C4BM70,160",
     kHeart},
    // The fill runs on the page as it is now: this outline leaks out.
    {"a fill in a broken outline", 8, "C4BM70,160", 8, "C4BM60,100R20", "C4BM200,100", kHeart},
    // Off the page the fill neither runs nor takes its colour, so the last line
    // keeps the colour before it.
    {"a fill that falls off the page", 12, "C2BM100,50", 12, "", "C2BM0,50BL20",
     "R10BU2P4,2BD2R30"},
    {"the pen driven past the edge of its range", 12, "C2BM100,100", 12, "",
     "C2BM9000,100BR9000BR9000BR5000", "R1000D5L32600"},
    {"a pen told not to move on", 12, "C2BM100,100N", 12, "", "C2BM200,150", "R10D10"},
    {"another colour", 12, "C4BM100,100", 12, "", "C2BM200,150", "R10D10F5"},
    // A fill alone, first into a closed square, then into the page as it is
    // where it is drawn again.
    {"a fill into the same square elsewhere", 12, "C4BM40,40R20D20L20U20BM50,50", 12,
     "C4BM100,100R20D20L20U20", "BM110,110", "P2,4"},
    {"a fill into a square with a gap in its wall", 12, "C4BM40,40R20D20L20U20BM50,50", 12,
     "C4BM100,100R20D20L20U9BU2U9", "BM110,110", "P2,4"},
    {"a fill round a pixel of the border inside", 12, "C4BM40,40R20D20L20U20BM50,50", 12,
     "C4BM100,100R20D20L20U20BM105,105R0", "BM110,110", "P2,4"},
    {"a fill over a pixel of another colour inside", 12, "C4BM40,40R20D20L20U20BM50,50", 12,
     "C4BM100,100R20D20L20U20C9BM105,105R0C4", "BM110,110", "P2,4"},
    {"a fill over the paint's own colour inside", 12, "C4BM40,40R20D20L20U20BM50,50", 12,
     "C4BM100,100R20D20L20U20C2BM105,105R3C4", "BM110,110", "P2,4"},
    // The page's edge stopped it the first time; elsewhere nothing does.
    {"a fill first stopped by the page's edge", 12, "C4BM0,100R20D20L20BM10,110", 12,
     "C4BM100,100R20D20L20", "BM110,110", "P2,4"},
    {"a fill at the page's edge", 12, "C4BM40,40R20D20L20U20BM50,50", 12, "C4BM0,100R20D20L20",
     "BM10,110", "P2,4"},
    // A blind absolute move places the pen wherever the string starts; what
    // comes after it does not move with the start.
    {"lines, then a blind absolute move", 12, "C2BM100,100", 12, "", "C2BM300,200",
     "R10D10BM 40, 30TA30C5"},
    {"two blind absolute moves", 12, "C2BM100,100", 12, "", "C2BM300,200", "BM40,30BM 41,-7A1"},
    {"a blind absolute move, then a line", 12, "C2BM100,100", 12, "", "C2BM300,200",
     "R10BM40,30R10"},
    {"a blind absolute move, then a fill", 12, "C2BM100,100", 12, "C2BM20,20R20D20L20U20",
     "C2BM300,200", "BM30,30P4,2"},
    {"an absolute move that draws", 12, "C2BM100,100", 12, "", "C2BM300,200", "M40,30R5"},
    {"a blind absolute move that leaves the pen", 12, "C2BM100,100", 12, "", "C2BM300,200",
     "BNM40,30R5"},
};

std::vector<std::uint8_t> Page(const ScreenOps& screen) {
  return {screen.page(0).begin(), screen.page(0).end()};
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DrawMemoTest : public ::testing::TestWithParam<Case> {};

TEST_P(DrawMemoTest, DrawsAsTheStringWorkedOutAfresh) {
  const Case& c = GetParam();
  HeadlessPlatform seen_platform, fresh_platform;
  ScreenOps seen(seen_platform), fresh(fresh_platform);

  seen.SetScreen(c.mode_before, 0, 0);
  seen.Draw(c.start_before);
  seen.Draw(c.text);
  ASSERT_GT(seen.cache().memo().size(), 0u) << "the string was not kept";
  if (c.mode_before == c.mode) {
    seen.ClearScreen();
  } else {
    seen.SetScreen(c.mode, 0, 0);
  }
  fresh.SetScreen(c.mode, 0, 0);
  for (ScreenOps* screen : {&seen, &fresh}) {
    screen->Draw(c.background);
    screen->Draw(c.start);
    screen->Draw(c.text);
  }

  const std::vector<std::uint8_t> expected = Page(fresh), actual = Page(seen);
  const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin());
  EXPECT_TRUE(a == actual.end()) << "pixel " << (a - actual.begin()) % fresh.mode_info().width
                                 << "," << (a - actual.begin()) / fresh.mode_info().width;
  const Pen &p = seen.pen(), &q = fresh.pen();
  EXPECT_EQ(p.x, q.x);
  EXPECT_EQ(p.y, q.y);
  EXPECT_EQ(p.colour, q.colour);
  EXPECT_EQ(p.scale, q.scale);
  EXPECT_EQ(p.has_angle, q.has_angle);
  EXPECT_EQ(p.cos_t, q.cos_t);
  EXPECT_EQ(p.sin_times_a, q.sin_times_a);
  EXPECT_EQ(p.blind, q.blind);
  EXPECT_EQ(p.no_update, q.no_update);
}

INSTANTIATE_TEST_SUITE_P(Strings, DrawMemoTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param_info) {
                           std::string name = param_info.param.name;
                           std::replace_if(
                               name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); },
                               '_');
                           return name;
                         });

// Pixels are kept only for lines that can lie on one page, and not too many:
// a long string of long lines costs no more than its lines.
TEST(DrawMemo, KeepsPixelsOnlyOfLinesThatFitOnAPage) {
  struct Lines {
    int length, count;
    bool kept;
  };
  for (const Lines& c :
       {Lines{640, 1, true}, Lines{641, 1, false}, Lines{400, 80, true}, Lines{400, 90, false}}) {
    DrawEffect effect;
    for (int i = 0; i < c.count; ++i) {
      DrawEffect::Op line;
      line.x2 = c.length - 1;
      line.y1 = line.y2 = i % 400;
      effect.ops.push_back(line);
    }
    effect.Rasterise(640, 480);
    EXPECT_EQ(effect.left <= effect.right, c.kept) << c.length << " x " << c.count;
    EXPECT_EQ(effect.pixels.size(),
              c.kept ? static_cast<std::size_t>(c.length) * static_cast<std::size_t>(c.count) : 0u);
  }
}

TEST(DrawMemo, KeepsABoundedNumberOfStrings) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  screen.SetScreen(12, 0, 0);
  for (std::size_t n = 1; n <= DrawMemo::kLimit + 50; ++n) {
    screen.Draw("BM100,100");
    screen.Draw("R" + std::to_string(n % 300) + "D" + std::to_string(n / 300));
  }
  EXPECT_EQ(screen.cache().memo().size(), DrawMemo::kLimit);
  // Past the limit strings are still drawn.
  screen.ClearScreen();
  screen.Draw("BM10,10C3R5");
  screen.Draw("R7");
  EXPECT_EQ(screen.PixelAt(22, 10, 0), 3);
  EXPECT_EQ(screen.PixelAt(23, 10, 0), 0);
}

// Texts that go to the same slot of the look-up cache, or look alike to it,
// each find their own effect, never one another's.
TEST(DrawMemo, TextsThatShareACacheSlotKeepTheirOwnEffects) {
  // Same length, same first and last eight bytes: the same slot.
  const std::string texts[] = {"R1BR0BR0D4BR0BR0BR0R1", "R1BR0BR0U4BR0BR0BR0R1",
                               "R1BR0BR0L4BR0BR0BR0R1"};
  ASSERT_EQ(DrawMemo::CacheSlot(texts[0]), DrawMemo::CacheSlot(texts[1]));
  ASSERT_EQ(DrawMemo::CacheSlot(texts[0]), DrawMemo::CacheSlot(texts[2]));
  DrawMemo memo;
  DrawStart start;
  for (int n = 0; n < 2; ++n) {
    DrawEffect effect;
    effect.end_x = n + 1;
    memo.Keep(texts[n], start, std::move(effect));
  }
  // Looked up in turn, each evicting the other from the slot; the third never
  // kept, looked up in the same buffer the others were.
  std::string buffer;
  for (const int n : {0, 1, 0, 2, 1, 1, 2, 0}) {
    buffer = texts[n];
    const DrawEffect* found = memo.Find(buffer, start);
    if (n == 2) {
      EXPECT_EQ(found, nullptr) << "found an effect for a text never kept";
    } else {
      ASSERT_NE(found, nullptr) << texts[n];
      EXPECT_EQ(found->end_x, n + 1) << texts[n];
    }
  }
  // A text is found by its whole self: a shorter or longer one is another.
  EXPECT_EQ(memo.Find(std::string_view(texts[0]).substr(0, 20), start), nullptr);
  EXPECT_EQ(memo.Find(texts[0] + "R", start), nullptr);
  // And by its start.
  DrawStart other = start;
  other.colour = 3;
  EXPECT_EQ(memo.Find(texts[0], other), nullptr);
}

// The same through the screen: two such strings drawn again and again from
// other places draw what each draws afresh.
TEST(DrawMemo, LookAlikeStringsDrawTheirOwnLines) {
  const char* const texts[] = {"R1BR0BR0D4BR0BR0BR0R1", "R1BR0BR0U4BR0BR0BR0R1"};
  HeadlessPlatform platform;
  ScreenOps seen(platform);
  seen.SetScreen(12, 0, 0);
  for (int round = 0; round < 6; ++round) {
    const int n = round % 2;
    const std::string start = "C2BM" + std::to_string(50 + 20 * round) + ",100";
    HeadlessPlatform fresh_platform;
    ScreenOps fresh(fresh_platform);
    fresh.SetScreen(12, 0, 0);
    seen.ClearScreen();
    for (ScreenOps* screen : {&seen, &fresh}) {
      screen->Draw(start);
      screen->Draw(texts[n]);
    }
    EXPECT_TRUE(Page(seen) == Page(fresh)) << texts[n] << " in round " << round;
  }
}

}  // namespace
}  // namespace brax
