/*
 * Checks the credits screen: where each line of text lands, that the picture underneath survives,
 * and how long it all stays up. Each test first puts the game in the state the K animation leaves,
 * then runs ShowCredits against a scripted clock and keyboard. Afterwards the key watch must be
 * off, whether time or a key ended the credits.
 */
#include "shows/credits.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "shows/tick_watch.hpp"
#include "shows_fixture.hpp"

namespace brax {
namespace {

using testing::Rig;

// As the K animation leaves things: a picture on view, page 1 active and the
// key watch ticking.
void AfterLetterK(Game& game) {
  game.screen.SetScreen(7, 0, 0);
  // The box in colour 4 is the mark by which the test later sees, at (100, 195), that the picture
  // was kept.
  game.screen.DrawLine(0, 190, 319, 199, 4, LineKind::FilledBox);
  game.screen.SetScreen(7, 1, 0);
  ArmKeyWatch(game);
}

TEST(ShowCredits, WritesItsLinesOverThePictureOnView) {
  Rig rig;
  Game& game = rig.game;
  AfterLetterK(game);

  ShowCredits(game);

  const CreditSettings& c = game.credits;
  const auto& o = rig.observer;
  EXPECT_EQ(testing::TextAt(o, 1, 1, 12, 16), "Brax's BlackJack");
  EXPECT_EQ(testing::TextAt(o, 1, 3, 9, 21), "July - September 1991");
  // The label takes 15 characters from column 5, so the name begins at column 20.
  EXPECT_EQ(testing::TextAt(o, 1, 9, 5, 15 + c.AuthorName.size()),
            "Programmed by: " + c.AuthorName);
  EXPECT_EQ(testing::TextAt(o, 1, 11, 13, 13), "Contributors:");
  EXPECT_EQ(testing::TextAt(o, 1, 13, 14, c.ContributorName1.size()), c.ContributorName1);
  EXPECT_EQ(testing::TextAt(o, 1, 15, 13, c.ContributorName2.size()), c.ContributorName2);
  EXPECT_EQ(testing::TextAt(o, 1, 17, 12, c.ContributorName3.size()), c.ContributorName3);
  for (const testing::TextRun& run : o.texts) {
    EXPECT_EQ(run.page, 1);
    EXPECT_EQ(run.colour, 1);
    // Each text fits its own row of the 40 columns: nothing wraps.
    EXPECT_TRUE(run.row == 1 || run.row == 3 || run.row == 9 || run.row == 11 || run.row == 13 ||
                run.row == 15 || run.row == 17)
        << "row " << run.row << ": " << run.text;
    // The last column used is start plus length minus one: the date line has 21 characters from
    // column 9 and ends at 29.
    EXPECT_LE(run.column + static_cast<int>(run.text.size()) - 1, 40) << run.text;
  }
  // On view: the picture with the credits on it.
  const auto page0 = game.screen.page(0), page1 = game.screen.page(1);
  // The text went to page 1, so equal pages mean that the finished picture was brought to page 0,
  // the one on view.
  EXPECT_TRUE(std::equal(page0.begin(), page0.end(), page1.begin()));
  EXPECT_EQ(game.screen.PixelAt(100, 195, 0), 4);
  EXPECT_GT(std::count(page0.begin(), page0.end(), 1), 100);
  EXPECT_FALSE(game.screen.tick_on());
}

struct TimeCase {
  const char* name;
  double start;  // seconds since midnight
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class CreditsHold : public ::testing::TestWithParam<TimeCase> {};

TEST_P(CreditsHold, EndsAfterALittleOverTenSeconds) {
  Rig rig(testing::StartingAt(GetParam().start));
  AfterLetterK(rig.game);

  ShowCredits(rig.game);

  // Never short of the ten seconds, midnight or not.
  EXPECT_GE(rig.platform.elapsed(), 10.0);
  EXPECT_LT(rig.platform.elapsed(), 10.1);
  EXPECT_FALSE(rig.game.screen.tick_on());
  EXPECT_EQ(rig.game.intro.IntroKey, "");
}

// 86395 is five seconds before midnight, when the seconds count falls back from 86400 to 0. The
// ten seconds therefore end at about 5, and a plain difference from the start would be negative.
INSTANTIATE_TEST_SUITE_P(Clock, CreditsHold,
                         ::testing::Values(TimeCase{"Noon", 12 * 3600.0},
                                           TimeCase{"AcrossMidnight", 86395.0}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The key comes at 3.3 seconds and the credits must be over by 4.01, at most 0.71 seconds later
// and far short of the full ten.
TEST(ShowCredits, KeyEndsThemWithinASecond) {
  Rig rig;
  AfterLetterK(rig.game);
  rig.platform.AddSteps({step::Delay{3.3}, step::Press{Key::Char('5')}});

  ShowCredits(rig.game);

  EXPECT_EQ(rig.game.intro.IntroKey, "5");
  EXPECT_GT(rig.platform.elapsed(), 3.3);
  EXPECT_LE(rig.platform.elapsed(), 4.01);
  EXPECT_FALSE(rig.game.screen.tick_on());
}

}  // namespace
}  // namespace brax
