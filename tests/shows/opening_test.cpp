#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "shows/opening_animation.hpp"
#include "shows/tick_watch.hpp"
#include "shows_fixture.hpp"

namespace brax {
namespace {

using testing::DecodeFrame;
using testing::kCodeP;
using testing::kCodeR;
using testing::kCodeZ;
using testing::Picture;
using testing::Rig;

TEST(StarPhase, StarsDriftSidewaysUntilThePassThatStartsOn180) {
  Rig rig;
  Game& game = rig.game;
  game.screen.SetScreen(7, 1, 0);
  LineAnimation p;
  p.Create(kLetterP.frames, kLetterP.lines);
  for (int l = 0; l < p.L; ++l) {
    for (int f = 0; f < p.F; ++f) {
      const std::size_t i = static_cast<std::size_t>(l) * p.F + f;
      p.XS[i] = testing::EncodedValue(kCodeP, CoordinateArray::XS, f, l);
      p.YS[i] = testing::EncodedValue(kCodeP, CoordinateArray::YS, f, l);
      p.XE[i] = testing::EncodedValue(kCodeP, CoordinateArray::XE, f, l);
      p.YE[i] = testing::EncodedValue(kCodeP, CoordinateArray::YE, f, l);
    }
  }
  // Every star starts on row 100, so rows other than 100 show the turn.
  StarField stars;
  stars.Create();
  for (int i = 1; i <= kStarCount; ++i) stars.stars[i] = {150, 100};
  stars.SetVelocities(false);
  game.screen.SetTextColour(15);
  ArmKeyWatch(game);

  struct Seen {
    int p;
    std::set<int> star_rows;
  };
  std::vector<Seen> seen;
  rig.WatchPictures([&seen](const Picture& picture) {
    Seen s{DecodeFrame(picture, kCodeP), {}};
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        if (picture.At(x, y) == 15) s.star_rows.insert(y);
      }
    }
    seen.push_back(s);
  });

  EXPECT_FALSE(PlayStarPhase(game, p, stars));

  ASSERT_EQ(seen.size(), 365u);
  EXPECT_TRUE(seen[0].star_rows.empty()) << "the first pass shows the cleared work page";
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(seen[i].p, -1) << i;
  for (std::size_t i = 6; i < seen.size(); ++i)
    ASSERT_EQ(seen[i].p, 365 - static_cast<int>(i)) << i;
  // P frame 179 is drawn in the pass that starts on 180: its stars stood
  // where the old velocities put them. The next picture has them turned.
  const std::size_t frame179 = 6 + (359 - 179);
  for (std::size_t i = 1; i <= frame179; ++i) {
    ASSERT_EQ(seen[i].star_rows, std::set<int>{100}) << "picture " << i << " P " << seen[i].p;
  }
  EXPECT_EQ(seen[frame179 + 1].p, 178);
  EXPECT_EQ(seen[frame179 + 1].star_rows, (std::set<int>{95, 96, 98, 99}));
  EXPECT_TRUE(game.screen.tick_on()) << "the phase leaves the watch to its caller";
}

struct Shown {
  int p, z, r;
  int brown;
  int centre;
  double time;
};

void WatchOpening(Rig& rig, std::vector<Shown>& shown) {
  testing::WriteEncodedSets(rig.dir.path());
  rig.WatchPictures([&shown](const Picture& picture) {
    shown.push_back(Shown{DecodeFrame(picture, kCodeP), DecodeFrame(picture, kCodeZ),
                          DecodeFrame(picture, kCodeR), picture.Count(6), picture.At(160, 100),
                          picture.time});
  });
}

constexpr std::size_t kBurstOut = 365, kBurstIn = 386, kSparks = 407, kLetterR = 567, kAll = 868;

TEST(PlayOpening, ShowsEveryPhaseInOrder) {
  Rig rig;
  std::vector<Shown> shown;
  WatchOpening(rig, shown);

  PlayOpening(rig.game);

  ASSERT_EQ(shown.size(), kAll);
  // Phase 1: five passes of stars alone (after the cleared page), then P
  // frames 359 down to 1; frame 0 is drawn but never shown.
  for (std::size_t i = 0; i < kBurstOut; ++i) {
    const int p = i < 6 ? -1 : 365 - static_cast<int>(i);
    ASSERT_EQ(shown[i].p, p) << i;
    ASSERT_EQ(shown[i].z, -1) << i;
  }
  // Phases 2 and 3: Z frames 0..41 with the spokes, which start and end as
  // the centre point alone.
  for (std::size_t i = kBurstOut; i < kSparks; ++i) {
    ASSERT_EQ(shown[i].z, static_cast<int>(i - kBurstOut)) << i;
    ASSERT_EQ(shown[i].p, 1) << "the background keeps P frame 1";
  }
  EXPECT_EQ(shown[kBurstOut].brown, 1);
  EXPECT_EQ(shown[kBurstOut].centre, 6);
  EXPECT_GT(shown[kBurstIn - 1].brown, 500) << "the widest burst";
  EXPECT_GT(shown[kBurstIn].brown, 500);
  EXPECT_EQ(shown[kSparks - 1].brown, 1);
  // Phase 4: each picture is the previous frame's; Z goes on to 144 and
  // stays there. The disk shrinks away over the first nine frames.
  for (std::size_t i = kSparks; i < kLetterR; ++i) {
    const int t = static_cast<int>(i - kSparks) + 1;
    const int composed = t - 1;  // 0: phase 3's last picture again
    ASSERT_EQ(shown[i].z, composed == 0 ? 41 : std::min(41 + composed, 144)) << "t " << t;
    if (composed >= 1 && composed <= 9) {
      EXPECT_GT(shown[i].brown, 0) << "t " << t;
    } else if (composed >= 10) {
      EXPECT_EQ(shown[i].brown, 0) << "t " << t;
    }
  }
  EXPECT_EQ(shown[kSparks + 1].centre, 14) << "all sparks start at the centre";
  // Phase 5: R frames 0..300 over the background, which has no Z.
  for (std::size_t i = kLetterR; i < kAll; ++i) {
    ASSERT_EQ(shown[i].r, static_cast<int>(i - kLetterR)) << i;
    ASSERT_EQ(shown[i].z, -1) << i;
  }
  for (std::size_t i = 2; i < kAll; ++i) {
    ASSERT_NEAR(shown[i].time - shown[i - 1].time, kFrameSeconds, 1e-9) << "nothing paused";
  }

  Game& game = rig.game;
  EXPECT_FALSE(game.screen.tick_on());
  EXPECT_EQ(game.intro.IntroKey, "");
  ASSERT_EQ(rig.observer.seeds.size(), 1u);
  EXPECT_NEAR(rig.observer.seeds[0], 12 * 3600.0, 0.06) << "seeded from the clock";

  EXPECT_EQ(testing::TextAt(rig.observer, 2, 24, 3, 34), "Press The H Key To See High Scores");
  EXPECT_EQ(testing::TextAt(rig.observer, 2, 25, 3, 34), "Or Any Other Key To Play The Game.");
  EXPECT_EQ(rig.observer.Find("Press The H")->colour, 15);

  // Left on view for the K animation: the background, the cleared centre box
  // and R's last frame in black.
  for (int y = 97; y <= 103; ++y) {
    for (int x = 157; x <= 163; ++x) ASSERT_EQ(game.screen.PixelAt(x, y, 0), 0);
  }
  EXPECT_EQ(game.screen.PixelAt(300 % 160, kCodeR.band, 0), 0);
  EXPECT_EQ(game.screen.PixelAt(1, kCodeP.band, 0), 14) << "P frame 1 stays in the picture";
  int prompt = 0;
  for (int y = 184; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) prompt += game.screen.PixelAt(x, y, 0) == 15;
  }
  EXPECT_GT(prompt, 100) << "the prompt lines stay on view";
}

TEST(PlayOpening, KeysTypedBeforeItDoNotCount) {
  Rig rig;
  std::vector<Shown> shown;
  WatchOpening(rig, shown);
  rig.KeysWaiting({Key::Char('h'), Key::Char(13)});

  PlayOpening(rig.game);

  EXPECT_EQ(shown.size(), kAll);
  EXPECT_EQ(rig.game.intro.IntroKey, "");
  EXPECT_EQ(rig.game.screen.keys_waiting(), 0u);
  EXPECT_FALSE(rig.game.screen.tick_on());
}

struct KeyCase {
  const char* name;
  double at;
  std::size_t after;   // the last picture shown lies in this phase...
  std::size_t before;  // ...which ends here
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class OpeningKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(OpeningKeys, EndWithinAboutASecond) {
  const KeyCase& c = GetParam();
  Rig rig;
  std::vector<Shown> shown;
  WatchOpening(rig, shown);
  rig.platform.AddSteps({step::Delay{c.at}, step::Press{Key::Char('k')}});

  PlayOpening(rig.game);

  EXPECT_EQ(rig.game.intro.IntroKey, "k");
  EXPECT_FALSE(rig.game.screen.tick_on());
  EXPECT_GT(rig.platform.elapsed(), c.at);
  EXPECT_LT(rig.platform.elapsed(), c.at + 1.0 + 2 * kFrameSeconds);
  EXPECT_GE(shown.size(), c.after + 1);
  EXPECT_LE(shown.size(), c.before);
}

INSTANTIATE_TEST_SUITE_P(Phases, OpeningKeys,
                         ::testing::Values(KeyCase{"Stars", 3.0, 0, kBurstOut},
                                           KeyCase{"BurstIn", 7.35, kBurstIn, kSparks},
                                           KeyCase{"Sparks", 9.5, kSparks, kLetterR},
                                           KeyCase{"LetterR", 14.3, kLetterR, kAll}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace brax
