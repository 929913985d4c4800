/*
 * Checks the building blocks of the opening on their own: star steps, spark groups, the table of
 * spoke end points and the random set-up that feeds them. Most checks compare pure functions or
 * constant tables with results worked out by hand, so they need no game. Those that draw random
 * numbers or plot pixels build a Rig. The random set-up is checked by replaying the same draws on
 * a second rig, so both generators must start in the same state and be read in the same order.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "shows/sparks.hpp"
#include "shows/spokes.hpp"
#include "shows/star_field.hpp"
#include "shows_fixture.hpp"

namespace brax {
namespace {

struct StarCase {
  const char* name;
  Star from;
  // The second component counts upward: row 50 with a speed of 5 leads to row 45.
  StarVelocity velocity;
  Star to;
};

// GoogleTest finds this overload through the namespace of StarCase, so a failure names the case
// instead of dumping its bytes.
void PrintTo(const StarCase& c, std::ostream* os) { *os << c.name; }

class StarSteps : public ::testing::TestWithParam<StarCase> {};

TEST_P(StarSteps, MovesAndWraps) {
  const StarCase& c = GetParam();
  EXPECT_EQ(StepStar(c.from, c.velocity), c.to);
}

// The two edges wrap differently. Past 319 the overshoot is kept: 318 + 4 = 322 gives 2. Below
// zero it is dropped: 2 - 4 = -2 gives 319, not 318, and row 3 - 5 = -2 gives 199. Landing exactly
// on 0 is no wrap.
INSTANTIATE_TEST_SUITE_P(
    Edges, StarSteps,
    ::testing::Values(StarCase{"SidewaysOnly", {100, 50}, {-3, 0}, {97, 50}},
                      StarCase{"LeftPastZeroComesBackAt319", {2, 50}, {-4, 0}, {319, 50}},
                      StarCase{"LeftFromZero", {0, 50}, {-1, 0}, {319, 50}},
                      StarCase{"LeftOntoZeroStays", {4, 50}, {-4, 0}, {0, 50}},
                      StarCase{"RightPast319WrapsRound", {318, 50}, {4, 5}, {2, 45}},
                      StarCase{"RightFrom319ToZero", {319, 50}, {1, 1}, {0, 49}},
                      StarCase{"UpPastZeroComesBackAt199", {10, 3}, {4, 5}, {14, 199}},
                      StarCase{"UpFromZero", {10, 0}, {1, 1}, {11, 199}},
                      StarCase{"UpOntoZeroStays", {10, 4}, {3, 4}, {13, 0}},
                      // The remainder by 199 folds the bottom row onto the top one.
                      StarCase{"BottomRowFoldsToTop", {10, 199}, {-1, 0}, {9, 0}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(StarGroups, CoverStarsOneTo79InOrder) {
  int next = 1;
  // Requiring each group to begin one past the end of the previous one catches both a gap and an
  // overlap, either of which would leave a star unmoved or move it twice.
  for (const StarGroup& group : kStarGroups) {
    EXPECT_EQ(group.first, next);
    next = group.last + 1;
  }
  EXPECT_EQ(next, kStarCount + 1);
}

struct SparkCase {
  int t;
  std::vector<std::pair<int, int>> ranges;  // sparks drawn, first..last
};

void PrintTo(const SparkCase& c, std::ostream* os) { *os << "t" << c.t; }

class SparkSchedule : public ::testing::TestWithParam<SparkCase> {};

TEST_P(SparkSchedule, DrawsTheGroupsOfItsFrame) {
  // Sets compare which sparks are drawn, whatever the order of the groups; a spark covered by two
  // live groups would count once.
  std::set<int> drawn;
  for (const SparkGroup& group : kSparkGroups) {
    if (!SparkGroupLive(group, GetParam().t)) continue;
    for (int i = group.first; i <= group.last; ++i) drawn.insert(i);
  }
  std::set<int> expected;
  for (auto [first, last] : GetParam().ranges) {
    for (int i = first; i <= last; ++i) expected.insert(i);
  }
  EXPECT_EQ(drawn, expected);
}

// The frames sit in pairs on both sides of a change, so a limit that is off by one shows. Between
// 40 and 41, for example, sparks 31 to 50 stop and 141 to 160 start. The frame number is also the
// test name, so each t may appear only once.
INSTANTIATE_TEST_SUITE_P(
    Frames, SparkSchedule,
    ::testing::Values(SparkCase{1, {{0, 30}}}, SparkCase{20, {{0, 30}}}, SparkCase{21, {{0, 50}}},
                      SparkCase{30, {{0, 50}}}, SparkCase{31, {{0, 70}}}, SparkCase{40, {{0, 70}}},
                      SparkCase{41, {{0, 30}, {51, 70}, {141, 160}}},
                      SparkCase{59, {{0, 30}, {51, 70}, {141, 160}}},
                      SparkCase{60, {{0, 30}, {141, 160}}}, SparkCase{90, {{0, 30}, {141, 160}}},
                      SparkCase{91, {{0, 30}, {71, 160}}}, SparkCase{160, {{0, 30}, {71, 160}}}),
    [](const auto& param_info) { return "t" + std::to_string(param_info.param.t); });

TEST(SparkSchedule, FirstGroupIsTheOneDrawnBeforeTheLetter) {
  EXPECT_EQ(kSparkGroups[0].first, 0);
  EXPECT_EQ(kSparkGroups[0].last, 30);
}

struct SpokeCase {
  const char* name;
  int block;  // p = 40 x block
  SpokeDirection direction;
  SpokeEnd end;
};

void PrintTo(const SpokeCase& c, std::ostream* os) { *os << c.name; }

class SpokeTable : public ::testing::TestWithParam<SpokeCase> {};

TEST_P(SpokeTable, EndPointOfItsBlock) {
  const SpokeCase& c = GetParam();
  // Spokes are numbered from 1, hence the extra element; slot 0 stays unused here.
  std::vector<SpokeDirection> directions(kSpokes + 1);
  for (int e = 1; e <= kSpokes; ++e) directions[e] = c.direction;
  directions[1] = {0.3f, 0.7f};  // a different spoke before it must not matter
  const std::vector<SpokeEnd> table = BuildSpokeTable(directions);
  ASSERT_EQ(table.size(), 2940u);
  // Entries within a block count from 0. With 140 spokes, block 20 fills 2800 to 2939, and the two
  // checks read 2877 and 2939.
  EXPECT_EQ(table[c.block * kSpokes + 77], c.end);
  EXPECT_EQ(table[c.block * kSpokes + kSpokes - 1], c.end);
}

// The expected points follow x = 160 - 0.8p + dx * p and y = 100 - 0.5p + dy * p. For HalfWay, p =
// 400 gives 160 - 320 + 200 = 40 and 100 - 200 + 100 = 0. WidestBottomRight comes to 799.92 and
// 499.92, so its 800 and 500 also show that the result is rounded, not cut off.
INSTANTIATE_TEST_SUITE_P(
    Corners, SpokeTable,
    ::testing::Values(
        // The widest block spans (160 - 640, 100 - 400) to (160 + 640, 100 + 400).
        SpokeCase{"WidestTopLeft", 20, {0.0f, 0.0f}, {-480, -300}},
        SpokeCase{"WidestBottomRight", 20, {1.5999f, 0.9999f}, {800, 500}},
        SpokeCase{"WidestMiddle", 20, {0.8f, 0.5f}, {160, 100}},
        SpokeCase{"HalfWay", 10, {0.5f, 0.25f}, {40, 0}},
        SpokeCase{"FirstOutward", 1, {1.5f, 0.9f}, {188, 116}},
        SpokeCase{"CentreBlockIgnoresDirection", 0, {1.5f, 0.9f}, {160, 100}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(SpokeTable, CentreBlockIsTheCentre140Times) {
  testing::Rig rig;
  std::vector<SpokeDirection> directions(kSpokes + 1);
  DrawSpokeDirections(rig.game, directions);
  const std::vector<SpokeEnd> table = BuildSpokeTable(directions);
  for (int e = 0; e < kSpokes; ++e) EXPECT_EQ(table[e], (SpokeEnd{160, 100}));
  for (int i = 20 * kSpokes; i < 21 * kSpokes; ++i) {
    EXPECT_GE(table[i].x, -480);
    EXPECT_LE(table[i].x, 800);
    EXPECT_GE(table[i].y, -300);
    EXPECT_LE(table[i].y, 500);
  }
}

// The set-up draws come from the generator in a fixed order: for each star x
// then y; for each spark the sign and size of vx, then of vy; for each spoke
// dx then dy.
TEST(RandomSetUp, DrawsInOrder) {
  // The twin is never passed to the set-up functions; its generator only supplies the expected
  // values.
  testing::Rig rig, twin;
  Game& game = rig.game;
  ScreenOps& reference = twin.game.screen;

  StarField stars;
  stars.Create();
  PlaceStars(game, stars);
  for (int i = 1; i <= kStarCount; ++i) {
    const auto x = static_cast<std::int16_t>(reference.Random() * 319 + 1);
    const auto y = static_cast<std::int16_t>(reference.Random() * 199 + 1);
    ASSERT_EQ(stars.stars[i], (Star{x, y})) << "star " << i;
    ASSERT_GE(x, 1);
    ASSERT_LE(x, 319);
    ASSERT_GE(y, 1);
    ASSERT_LE(y, 199);
  }

  std::vector<Spark> sparks(kSparkCount);
  PlaceSparks(game, sparks);
  // The sign must be drawn before the size, in separate statements, to keep the replay in step.
  // Cutting off Random() * 12 + 1 gives sizes from 1 to 12, so a speed is never zero.
  auto speed = [&reference] {
    const bool negative = reference.Random() > 0.5f;
    const int size = static_cast<int>(reference.Random() * 12 + 1);
    return negative ? -size : size;
  };
  for (const Spark& spark : sparks) {
    EXPECT_EQ(spark.x, 160);
    EXPECT_EQ(spark.y, 100);
    ASSERT_EQ(spark.vx, speed());
    ASSERT_EQ(spark.vy, speed());
    ASSERT_NE(spark.vx, 0);
    ASSERT_LE(std::abs(spark.vy), 12);
  }

  std::vector<SpokeDirection> directions(kSpokes + 1);
  DrawSpokeDirections(game, directions);
  for (int e = 1; e <= kSpokes; ++e) {
    ASSERT_EQ(directions[e].dx, reference.Random() * 1.6f);
    ASSERT_EQ(directions[e].dy, reference.Random());
  }
  // Equal end states show that the set-up used no draws beyond those replayed here.
  EXPECT_EQ(game.screen.random_state(), reference.random_state());
}

TEST(Sparks, StepPlotsInYellowThenMoves) {
  testing::Rig rig;
  rig.game.screen.SetScreen(7, 1, 0);
  std::vector<Spark> sparks(kSparkCount);
  sparks[31] = {100, 50, -3, 7};
  sparks[50] = {10, 10, 1, 1};
  sparks[51] = {5, 5, 1, 1};  // the next group: untouched
  // Group 1 covers sparks 31 to 50, so both of its ends and the first spark after it are observed.
  // The pixel appears at the old position, and unlike a star's, a spark's vertical speed is added:
  // 50 + 7 = 57.
  StepSparks(rig.game, sparks, kSparkGroups[1]);
  EXPECT_EQ(rig.game.screen.PixelAt(100, 50, 1), 14);
  EXPECT_EQ(sparks[31].x, 97);
  EXPECT_EQ(sparks[31].y, 57);
  EXPECT_EQ(sparks[50].x, 11);
  EXPECT_EQ(sparks[51].x, 5);
  EXPECT_EQ(rig.game.screen.PixelAt(5, 5, 1), 0);
}

}  // namespace
}  // namespace brax
