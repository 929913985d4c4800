/*
 * Feeds TakeBet scripted keys and checks the bet it leaves in the game state, the titles and texts
 * it shows, and the palette while a complaint glows. TakeBet returns only once a valid bet is in,
 * so the keys for all attempts are queued beforehand. A refused line needs one more key to end the
 * glow before the next prompt reads anything, and a bet of all the money needs one for its own
 * message.
 */
#include "table/betting_table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "case_name.hpp"
#include "table/table_test_support.hpp"

namespace brax {
namespace {

using testing::Shots;
using testing::TableFixture;

// A title and the string recorded with it. Both are compared exactly, including the mix of upper
// and lower case.
const std::pair<std::string, std::string> kTitle{"BETTING TABLE", "BM180,70S12C12TA5"};
const std::pair<std::string, std::string> kNoBet{"SORRY DEX YOU HAVE TO BET", "S12ta5bm60,300c4"};
const std::pair<std::string, std::string> kTooMuch{"YOU DONT HAVE THAT MUCH IDIOT",
                                                   "S12TA5BM20,310C4"};
const std::pair<std::string, std::string> kNegative{"BRAX DOES NOT ALLOW THOSE KIND OF BETS",
                                                    "S8TA5BM40,310C4"};
const std::pair<std::string, std::string> kMinimum{"THERES A MINIMUM SCUMBAG", "S12ta5bm100,310c4"};

TEST(TakeBet, ShowsTheMoneyAndTheMinimumThenTakesAValidBet) {
  TableFixture f;
  f.game.state.Money = 1500;
  // 75 is exactly the minimum for 1500 dollars, so this also shows that a bet equal to the minimum
  // is accepted.
  f.platform.Type("75\r");
  TakeBet(f.game);
  EXPECT_EQ(f.game.state.Bet, 75.0f);
  EXPECT_EQ(f.game.screen.mode(), 8);
  EXPECT_EQ(f.game.screen.ScreenMode, 8);
  EXPECT_EQ(f.recorder.titles, (std::vector{kTitle}));

  struct Expected {
    std::string text;
    int row, column;
  };
  // The pieces of a line must join up: "You have " is 9 characters from column 20, so the amount
  // starts at 29, and its 8 characters put " dollars." at 37.
  for (const Expected& e : {Expected{"All right Dex. How much do you want to bet?", 12, 20},
                            Expected{"You have ", 13, 20}, Expected{"$  1,500", 13, 29},
                            Expected{" dollars.", 13, 37}, Expected{"The minimum bet is ", 14, 20},
                            Expected{"$ 75", 14, 39}, Expected{"> ", 15, 20}}) {
    const testing::TextRun* event = f.recorder.Find(e.text);
    ASSERT_NE(event, nullptr) << e.text;
    EXPECT_EQ(event->row, e.row) << e.text;
    EXPECT_EQ(event->column, e.column) << e.text;
  }
  EXPECT_FALSE(f.recorder.Printed("Betting the farm"));
}

TEST(TakeBet, RefusesEachBadBetWithItsOwnMessageUntilOneIsValid) {
  TableFixture f;
  f.game.state.Money = 500;
  // Each x ends the glow of the refusal before it and must not reach the next line, where "x600"
  // would no longer start with a number. With 500 dollars the minimum is 25, so 24.99 fails and 25
  // passes.
  f.platform.Type("0\rx600\rx-5\rx24.99\rx25\r");
  TakeBet(f.game);
  EXPECT_EQ(f.game.state.Bet, 25.0f);
  EXPECT_EQ(f.recorder.titles, (std::vector{kTitle, kNoBet, kTooMuch, kNegative, kMinimum}));
  // Each attempt is prompted for at the same place.
  int prompts = 0;
  for (const testing::TextRun& e : f.recorder.texts) {
    if (e.text == "> ") {
      ++prompts;
      EXPECT_EQ(e.row, 15);
      EXPECT_EQ(e.column, 20);
    }
  }
  EXPECT_EQ(prompts, 5);
}

struct RefusalCase {
  std::int32_t money;
  std::string typed;
  std::pair<std::string, std::string> refusal;
};

class TakeBetRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Several messages can fit one bet, so the order of the checks matters: 0 and -5 are both below
// the minimum of 25, yet each gets its own complaint.
TEST_P(TakeBetRefusalTest, PicksTheFirstMessageThatFits) {
  const RefusalCase& c = GetParam();
  TableFixture f;
  // The last amount typed is half the money plus one, such as 251 of 500. That is above the
  // minimum but short of everything, so it is accepted without a further key.
  f.game.state.Money = c.money;
  // The refused line, a key to end the glow, then the money itself.
  f.platform.Type(c.typed + "\rx" + std::to_string(c.money / 2 + 1) + "\r");
  TakeBet(f.game);
  // The opening title and one refusal, which also proves that the second bet was accepted.
  ASSERT_EQ(f.recorder.titles.size(), 2u);
  EXPECT_EQ(f.recorder.titles[1], c.refusal);
}

// "&H18" is 24, one dollar under the minimum. With 19 dollars the minimum is 0, and a bet of 0 is
// still refused.
INSTANTIATE_TEST_SUITE_P(
    Bets, TakeBetRefusalTest,
    ::testing::Values(RefusalCase{500, "", kNoBet}, RefusalCase{500, "abc", kNoBet},
                      RefusalCase{19, "0", kNoBet}, RefusalCase{500, "500.5", kTooMuch},
                      RefusalCase{500, "1e39", kTooMuch}, RefusalCase{500, "-5", kNegative},
                      RefusalCase{500, "-1000", kNegative}, RefusalCase{500, "24.99", kMinimum},
                      RefusalCase{500, "&H18", kMinimum},
                      // 16777219 typed reads as 16777220 in single precision.
                      RefusalCase{16777219, "16777219", kTooMuch}),
    [](const auto& param_info) {
      return testing::CaseName("typed", param_info.param.typed, "of", param_info.param.money);
    });

struct AcceptCase {
  std::int32_t money;
  std::string typed;
  float bet;
  bool farm;
};

class TakeBetAcceptTest : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(TakeBetAcceptTest, TakesTheBetAndShowsTheFarmOnlyForAllTheMoney) {
  const AcceptCase& c = GetParam();
  TableFixture f;
  f.game.state.Money = c.money;
  f.platform.Type(c.typed + "\r");
  // The extra key is queued only for a bet of all the money. The check below that no keys are
  // waiting shows that it was used up.
  if (c.farm) f.platform.Type("x");
  TakeBet(f.game);
  EXPECT_EQ(f.game.state.Bet, c.bet);
  EXPECT_EQ(f.recorder.titles.size(), 1u);
  const testing::TextRun* farm = f.recorder.Find("Betting the farm, huh?");
  const testing::TextRun* likes = f.recorder.Find("Brax likes that...");
  EXPECT_EQ(farm != nullptr, c.farm);
  EXPECT_EQ(likes != nullptr, c.farm);
  if (farm != nullptr && likes != nullptr) {
    EXPECT_EQ(farm->row, 5);
    EXPECT_EQ(farm->column, 30);
    EXPECT_EQ(likes->row, 7);
    EXPECT_EQ(likes->column, 30);
  }
  EXPECT_EQ(f.game.screen.keys_waiting(), 0u);
  EXPECT_EQ(f.game.screen.mode(), 8);
}

INSTANTIATE_TEST_SUITE_P(
    Bets, TakeBetAcceptTest,
    ::testing::Values(AcceptCase{500, "25", 25, false}, AcceptCase{500, "500", 500, true},
                      AcceptCase{500, " 500 dollars", 500, true},
                      AcceptCase{19, "0.5", 0.5f, false}, AcceptCase{19, "19", 19, true},
                      AcceptCase{210, "10.5", 10.5f, false},
                      // Typed as 16777217, held as 16777216: taken, but not all the money.
                      AcceptCase{16777217, "16777217", 16777216.0f, false}),
    [](const auto& param_info) {
      return testing::CaseName("typed", param_info.param.typed, "of", param_info.param.money);
    });

TEST(TakeBet, ThrowsAwayKeysPressedBeforeThePrompt) {
  TableFixture f;
  f.game.state.Money = 500;
  f.game.screen.ChangeMode(8);
  // The trailing space makes the test sharp: if these keys were kept, the line would be "99 25"
  // and read as 99, a valid bet, instead of 25.
  f.platform.AddSteps({step::Ahead{"99 "}});
  f.game.screen.Pause(1);  // the keys arrive while this waits
  // Makes sure the early keys are really waiting, as otherwise there would be nothing to throw
  // away.
  ASSERT_EQ(f.game.screen.keys_waiting(), 3u);
  f.platform.Type("25\r");
  TakeBet(f.game);
  EXPECT_EQ(f.game.state.Bet, 25.0f);
}

TEST(TakeBet, GlowsTheComplaintInFallingBlueAndClearsItAfterAKey) {
  TableFixture f;
  Shots shots(f.platform);
  f.game.state.Money = 500;
  f.platform.AddSteps({step::Shot{"before"}});
  f.platform.Type("0\r");
  // Shots a to d fall 0.5, 1.0, 2.9 and 3.1 s after "start". A full round of 64 levels takes 64 *
  // 15 / 320 = 3 s, so c and d lie on either side of the wrap.
  f.platform.AddSteps({step::Shot{"start"}, step::Delay{0.5}, step::Shot{"a"}, step::Delay{0.5},
                       step::Shot{"b"}, step::Delay{1.9}, step::Shot{"c"}, step::Delay{0.2},
                       step::Shot{"d"}});
  f.platform.Type("x");
  f.platform.AddSteps({step::Shot{"after"}});
  f.platform.Type("25\r");
  TakeBet(f.game);
  ASSERT_EQ(shots.pictures.size(), 7u);
  auto& p = shots.pictures;

  // The complaint is drawn in attribute 4, black until the first step.
  EXPECT_EQ(p["start"].palette[4], (Rgb{0, 0, 0}));
  int drawn = 0;
  // Counts pixels by attribute, which works although attribute 4 is still black at this point.
  for (std::size_t i = 0; i < p["start"].pixels.size(); ++i) drawn += p["start"].pixels[i] == 4;
  EXPECT_GT(drawn, 500);

  for (const char* name : {"a", "b", "c", "d", "after"}) {
    EXPECT_EQ(p[name].palette[4].r, 0) << name;
    EXPECT_EQ(p[name].palette[4].g, 0) << name;
  }
  // One level every 15 passes of 1/320 s: about 10.7 levels in half a second.
  const int a = p["a"].palette[4].b, b = p["b"].palette[4].b;
  // Falling from 63 by about 10.7 levels leaves roughly 52; the range allows for where in a step
  // the shot lands.
  EXPECT_GE(a, 52);
  EXPECT_LE(a, 54);
  EXPECT_GE(a - b, 10);
  EXPECT_LE(a - b, 11);
  // Below 0 the level wraps back to 63.
  EXPECT_LE(p["c"].palette[4].b, 3);
  EXPECT_GE(p["d"].palette[4].b, 58);

  // After the key the complaint and the typed text are gone and the prompt is
  // back; only attribute 4 keeps its last blue.
  EXPECT_EQ(p["after"].pixels, p["before"].pixels);
  // The glow may take one more step between shot d and the key, hence the tolerance of 1.
  EXPECT_NEAR(p["after"].palette[4].b, p["d"].palette[4].b, 1);
  EXPECT_EQ(f.game.state.Bet, 25.0f);
}

}  // namespace
}  // namespace brax
