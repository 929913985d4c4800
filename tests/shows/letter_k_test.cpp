#include "shows/letter_k.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "shows_fixture.hpp"

namespace brax {
namespace {

using testing::DecodeFrame;
using testing::kCodeK;
using testing::Picture;
using testing::Rig;

// The K files, and a picture on view that the animation must keep as its
// background.
void Prepare(Rig& rig) {
  testing::WriteLineSet(rig.dir.path(), kLetterK, testing::Encoded(kCodeK));
  rig.game.screen.SetScreen(7, 0, 0);
  rig.game.screen.DrawLine(200, 100, 260, 100, 9);
}

std::vector<int> ShownFrames(const Rig& rig) {
  std::vector<int> frames;
  for (const Picture& picture : rig.pictures) frames.push_back(DecodeFrame(picture, kCodeK));
  return frames;
}

TEST(PlayLetterK, RunsBackwardHoldsAndRunsForwardThenWipesItsLastFrame) {
  Rig rig;
  Prepare(rig);
  rig.RecordPictures();

  PlayLetterK(rig.game);

  std::vector<int> expected;
  for (int f = 150; f >= 0; --f) expected.push_back(f);
  for (int f = 0; f <= 150; ++f) expected.push_back(f);
  ASSERT_EQ(ShownFrames(rig), expected);

  // Frame 0 stands a little over four seconds between the passes.
  const double hold = rig.pictures[151].time - rig.pictures[150].time;
  EXPECT_GT(hold, 4.0);
  EXPECT_LT(hold, 4.2);
  // The other frames follow at the fixed frame interval (the pacing starts
  // its rhythm with the first frame).
  EXPECT_NEAR(rig.pictures[150].time - rig.pictures[1].time, 149 * kFrameSeconds, 1e-6);

  for (const Picture& picture : rig.pictures) {
    ASSERT_EQ(picture.At(312, 70 + 2 * 52), 14) << "line 52 is drawn";
    ASSERT_EQ(picture.At(230, 100), 9) << "the background stays";
  }

  // The key watch is left running for the credits.
  EXPECT_TRUE(rig.game.screen.tick_on());
  EXPECT_EQ(rig.game.intro.IntroKey, "");
  EXPECT_EQ(rig.game.intro.SkipRequested, 0);

  // On view: the background with frame 150's lines in black.
  const ScreenOps& screen = rig.game.screen;
  EXPECT_EQ(screen.PixelAt(230, 100, 0), 9);
  EXPECT_EQ(screen.PixelAt(150, 48, 0), 0);
  EXPECT_EQ(screen.PixelAt(312, 174, 0), 0);
  const auto page0 = screen.page(0);
  EXPECT_EQ(std::count(page0.begin(), page0.end(), 14), 0);
  EXPECT_EQ(screen.active_page(), 1);
  EXPECT_EQ(screen.visible_page(), 0);
}

TEST(PlayLetterK, KeyTypedWhileLoadingIsReadAtTheFirstTick) {
  Rig rig;
  Prepare(rig);
  rig.KeysWaiting({Key::Char('a')});
  rig.RecordPictures();

  PlayLetterK(rig.game);

  EXPECT_EQ(rig.game.intro.IntroKey, "a");
  EXPECT_FALSE(rig.game.screen.tick_on());
  // The first tick comes a second after the watch is armed; the frame in
  // progress then is the last one.
  ASSERT_FALSE(rig.pictures.empty());
  EXPECT_LE(rig.pictures.size(), static_cast<std::size_t>(1.0 / kFrameSeconds) + 1);
  EXPECT_GE(rig.pictures.size(), static_cast<std::size_t>(1.0 / kFrameSeconds) - 1);
  EXPECT_EQ(ShownFrames(rig).front(), 150);
}

struct KeyCase {
  const char* name;
  double at;  // seconds after the start
  Key key;
  std::string read;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class LetterKKeys : public ::testing::TestWithParam<KeyCase> {};

// A key ends the animation at the next tick, in either pass or the hold; the
// one typed right after it stays for the next screen.
TEST_P(LetterKKeys, FirstKeyEndsItAndTheSecondStays) {
  const KeyCase& c = GetParam();
  Rig rig;
  Prepare(rig);
  rig.platform.Arrive(c.at, {c.key, Key::Char('z')});

  PlayLetterK(rig.game);

  EXPECT_EQ(rig.game.intro.IntroKey, c.read);
  EXPECT_EQ(rig.game.intro.SkipRequested, -1);
  EXPECT_FALSE(rig.game.screen.tick_on());
  EXPECT_EQ(rig.game.screen.keys_waiting(), 1u);
  EXPECT_EQ(rig.game.screen.ReadKey(), "z");
  EXPECT_GT(rig.platform.elapsed(), c.at);
  EXPECT_LT(rig.platform.elapsed(), c.at + 1.0 + 2 * kFrameSeconds);
}

INSTANTIATE_TEST_SUITE_P(Keys, LetterKKeys,
                         ::testing::Values(KeyCase{"LetterInBackwardPass", 1.5, Key::Char('q'),
                                                   "q"},
                                           KeyCase{"EscDuringHold", 5.3, Key::Char(27), "\x1b"},
                                           KeyCase{"F1InForwardPass", 8.2, Key::Special(scan::F1),
                                                   std::string{'\0', static_cast<char>(scan::F1)}}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace brax
