/*
 * Checks the game-over screen and the falling drops on it. The drop tests work on a DropField
 * directly: they compare its path with known points, run six drops for thousands of frames and
 * look at the image they are pasted from. The screen tests run ShowGameOver with scripted keys
 * through its three stages: drops falling until a key, a farewell page that waits for another key,
 * and the question whose answer ends up in the game state. Because drops are drawn by XOR, pasting
 * one again at the same place restores the page.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>

#include "shows/drops.hpp"
#include "shows/game_over_screen.hpp"
#include "shows_fixture.hpp"

namespace brax {
namespace {

using testing::Rig;

TEST(DropPath, TwentyFivePointsAlongTheSlope) {
  // The points fit steps of one twenty-fifth of the way from (101, 130) to (530, 90), 17.16 across
  // and 1.6 up, rounded to whole pixels. For k = 4 that is 169.64 and 123.6, so {170, 124}.
  const PathPoint expected[25] = {{101, 130}, {118, 128}, {135, 127}, {152, 125}, {170, 124},
                                  {187, 122}, {204, 120}, {221, 119}, {238, 117}, {255, 116},
                                  {273, 114}, {290, 112}, {307, 111}, {324, 109}, {341, 108},
                                  {358, 106}, {376, 104}, {393, 103}, {410, 101}, {427, 100},
                                  {444, 98},  {461, 96},  {479, 95},  {496, 93},  {513, 92}};
  for (int k = 0; k < kPathPoints; ++k) EXPECT_EQ(DropPathPoint(k), expected[k]) << "k " << k;
  DropField field;
  EXPECT_EQ(field.path[24], (PathPoint{513, 92})) << "(530, 90) itself is not a start point";
}

// Mode 12 with text and a red block under the drops' path.
void BusyPage(Game& game) {
  game.screen.ChangeMode(12);
  game.screen.DrawLine(95, 28, 540, 300, 4, LineKind::FilledBox);
  game.screen.MoveCursor(23, 35);
  game.screen.PrintText("Game Over", Ending::LineEnd);
  for (int y = 400; y < 480; y += 7) game.screen.DrawLine(0, y, 639, y, 15);
}

TEST(Drops, ShareNoPointAndEraseExactly) {
  Rig rig;
  Game& game = rig.game;
  BusyPage(game);
  DropField field;
  MakeDropImage(game, field);
  // Copied after MakeDropImage, which uses the top left corner of the page, and before the first
  // drop is drawn. The comparison at the end relies on that order.
  const std::vector<std::uint8_t> page(game.screen.page(0).begin(), game.screen.page(0).end());

  for (int b = 1; b <= kDrops; ++b) SpawnDrop(game, field, b);
  int respawns = 0;
  std::set<float> accelerations;
  for (int frame = 0; frame < 3000; ++frame) {
    for (int b = 1; b <= kDrops; ++b) {
      const float y_before = field.drops[b].y;
      MoveDrop(game, field, b);
      // A drop moves down the screen, so a smaller y means that it started again from the path.
      if (field.drops[b].y < y_before) ++respawns;
    }
    std::set<int> points;
    for (int b = 1; b <= kDrops; ++b) {
      const Drop& drop = field.drops[b];
      points.insert(drop.point);
      // A point held by a drop is marked -1 in taken.
      ASSERT_EQ(field.taken[drop.point], -1);
      ASSERT_LE(drop.last_y, kDropFloor) << "never drawn below the floor";
      ASSERT_EQ(drop.x, static_cast<float>(field.path[drop.point].x)) << "x never changes";
      ASSERT_GE(drop.ay, 0.09f);
      ASSERT_LE(drop.ay, 0.99f);
      accelerations.insert(drop.ay);
    }
    // A set keeps no duplicates, so six entries mean that no two drops share a point.
    ASSERT_EQ(points.size(), 6u) << "frame " << frame;
    // Exactly six marks also shows that a drop starting again frees its old point; otherwise the
    // count would grow with each respawn.
    ASSERT_EQ(std::count(field.taken.begin(), field.taken.end(), -1), 6);
  }
  EXPECT_GT(respawns, 50);
  EXPECT_GT(accelerations.size(), 20u);
  for (float ay : accelerations) {
    EXPECT_FLOAT_EQ(ay * 100, std::round(ay * 100)) << "whole hundredths";
  }

  // Each drop stands where it was last drawn; one more paste there wipes it.
  for (int b = 1; b <= kDrops; ++b) {
    // The position must be rounded just as it was when the drop was drawn, or the XOR would hit
    // other pixels and leave traces. By default nearbyint takes halves to the even neighbour, so
    // 100.5 becomes 100.
    game.screen.PasteImage(static_cast<int>(std::nearbyint(field.drops[b].last_x)),
                           static_cast<int>(std::nearbyint(field.drops[b].last_y)), field.image,
                           PasteRule::Xor);
  }
  EXPECT_TRUE(std::equal(page.begin(), page.end(), game.screen.page(0).begin()));
}

TEST(Drops, ImageIsAPointedDropInAttributeFive) {
  Rig rig;
  Game& game = rig.game;
  game.screen.ChangeMode(12);
  DropField field;
  MakeDropImage(game, field);
  // The image begins with its width and height as 16-bit numbers, low byte first: 11 by 21,
  // matching the corner from (0, 0) to (10, 20) checked below.
  EXPECT_EQ(field.image[0] | field.image[1] << 8, 11);
  EXPECT_EQ(field.image[2] | field.image[3] << 8, 21);
  // The grab corner is cleared again and the drop's colour set.
  for (int y = 0; y <= 20; ++y) {
    for (int x = 0; x <= 10; ++x) ASSERT_EQ(game.screen.PixelAt(x, y, 0), 0);
  }
  EXPECT_EQ(game.screen.palette()[5], (Rgb{30, 0, 0}));
  game.screen.PasteImage(100, 100, field.image, PasteRule::Replace);
  EXPECT_EQ(game.screen.PixelAt(105, 100, 0), 5) << "the tip";
  EXPECT_EQ(game.screen.PixelAt(100, 100, 0), 0) << "beside the tip";
  EXPECT_EQ(game.screen.PixelAt(105, 115, 0), 5) << "the round body";
  EXPECT_EQ(game.screen.PixelAt(100, 115, 0), 5);
  EXPECT_EQ(game.screen.PixelAt(110, 115, 0), 5);
  EXPECT_EQ(game.screen.PixelAt(100, 120, 0), 0) << "the rounded bottom corners";
}

// The picture: red, hidden yellow and white bands.
int PictureAttribute(int x, int) { return x < 8 ? 4 : x < 16 ? 14 : 15; }

struct AnswerCase {
  const char* name;
  // Typed once the question is up; the keys that stop the drops and pass the farewell page are
  // scripted separately.
  std::string typed;
  std::string answer;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class GameOverAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(GameOverAnswers, DropsFallUntilAKeyThenFarewellThenTheQuestion) {
  Rig rig;
  Game& game = rig.game;
  testing::WriteBlockFile(rig.dir.path(), "YOUSUCK.GRF",
                          testing::ImageBytes(24, 6, PictureAttribute));
  game.screen.ChangeMode(8);  // as during play
  // Typed during the last hand: they must not stop the drops or answer.
  rig.KeysWaiting({Key::Char('y'), Key::Char('n')});

  int falling = 0, drops_seen = 0;
  Palette fall_palette{};
  std::vector<std::uint8_t> picture;
  rig.platform.on_wait = [&](const WaitRequest& request) {
    // Counts only the frames of the falling drops: those before mode 12 and those after the
    // farewell text has been printed are left out.
    if (request.frame.mode != 12 || rig.observer.Find("Colonel") != nullptr) return;
    ++falling;
    fall_palette = *request.frame.palette;
    const std::uint8_t* pixels = request.frame.pixels;
    // Adds one for each frame with at least one pixel of attribute 5. The total can equal falling
    // only if no frame was without a drop.
    drops_seen +=
        std::count_if(pixels, pixels + 640 * 480, [](std::uint8_t p) { return p == 5; }) > 0;
    if (picture.empty()) picture.assign(pixels, pixels + 640 * 480);
  };
  // The k after a second and a half stops the drops and the z passes the farewell page; what is
  // typed next goes to the question.
  rig.platform.AddSteps(
      {step::Delay{1.5}, step::Press{Key::Char('k')}, step::Press{Key::Char('z')}});
  rig.platform.Type(GetParam().typed);

  // A value that is never an answer, so the check below proves that ShowGameOver stored one.
  game.state.Answer = "?";
  ShowGameOver(game);

  EXPECT_EQ(game.state.Answer, GetParam().answer);
  EXPECT_TRUE(rig.platform.script_done());
  // The drops fell for the second and a half until the key came.
  EXPECT_GE(falling, static_cast<int>(1.5 / kFrameSeconds));
  EXPECT_EQ(drops_seen, falling);
  // The middle band keeps attribute 14 in the pixels, as checked below, and is hidden only because
  // that attribute is set to black.
  EXPECT_EQ(fall_palette[14], (Rgb{0, 0, 0}));
  EXPECT_EQ(fall_palette[4], (Rgb{50, 0, 0}));
  for (int a : {5, 1, 10}) EXPECT_EQ(fall_palette[a], (Rgb{30, 0, 0})) << a;
  ASSERT_FALSE(picture.empty());
  // The picture's top left corner is at (95, 28), and a pixel's index is row * 640 + column.
  // Offsets 0, 10 and 20 fall in the three bands, each 8 pixels wide.
  EXPECT_EQ(picture[28 * 640 + 95], 4);
  EXPECT_EQ(picture[33 * 640 + 95 + 10], 14);
  EXPECT_EQ(picture[30 * 640 + 95 + 20], 15);

  const auto& o = rig.observer;
  EXPECT_EQ(testing::TextAt(o, 0, 23, 35, 9), "Game Over");
  EXPECT_EQ(testing::TextAt(o, 0, 24, 26, 28), "Press any key to continue...");
  EXPECT_EQ(testing::TextAt(o, 0, 12, 8, 65),
            "Colonel Grisk dips your account papers into his nifty shredder...");
  EXPECT_EQ(testing::TextAt(o, 0, 14, 24, 32), "Thank you very much for playing.");
  EXPECT_EQ(testing::TextAt(o, 0, 16, 13, 53),
            "Don't let the door hit you in the but on the way out!");
  EXPECT_EQ(testing::TextAt(o, 0, 15, 32, 16), "Lose Again?(y/n)");
  EXPECT_EQ(game.screen.mode(), 12);
}

// In the last case q, 7, space, Esc and Enter must all be passed over before n counts.
INSTANTIATE_TEST_SUITE_P(Answers, GameOverAnswers,
                         ::testing::Values(AnswerCase{"LowerY", "y", "Y"},
                                           AnswerCase{"UpperY", "Y", "Y"},
                                           AnswerCase{"LowerN", "n", "N"},
                                           AnswerCase{"UpperN", "N", "N"},
                                           AnswerCase{"OthersIgnored", "q7 \x1b\rn", "N"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ShowGameOver, TheKeyThatStopsTheDropsDoesNotPassTheFarewell) {
  Rig rig;
  testing::WriteBlockFile(rig.dir.path(), "Yousuck.grf",
                          testing::ImageBytes(8, 2, PictureAttribute));
  // Two keys at once: the first stops the drops, the second is thrown away
  // by the farewell page, which then waits on.
  rig.platform.AddSteps({step::Delay{0.5}, step::Ahead{"ky"}});
  // The script has no key left for the farewell page, so the run is expected to end with
  // ProgramEnd, its reason being Stalled. Coming back normally would mean that the second key was
  // taken as the answer to that page.
  try {
    ShowGameOver(rig.game);
    FAIL() << "the farewell page should still be waiting";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, EndReason::Stalled);
  }
  EXPECT_NE(rig.observer.Find("Colonel Grisk"), nullptr);
  EXPECT_EQ(rig.observer.Find("Lose Again"), nullptr);
  EXPECT_EQ(rig.game.state.Answer, "");
}

}  // namespace
}  // namespace brax
