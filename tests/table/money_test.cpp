/*
 * Checks how dollar amounts are printed, how fractions become whole dollars, how a finished hand
 * changes the player's money, and how the table is drawn. The value tables feed parameterised
 * tests, so a new case is one more row. Tests that need a game build a fresh TableFixture, switch
 * to mode 8, set the state and make one call. Results are then read back from the recorder's
 * character grid, the game state or single pixels. Rounding and the payout for 21 are also tested
 * directly, without a game.
 */
#include "table/money.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "case_name.hpp"
#include "table/settlement.hpp"
#include "table/table_screen.hpp"
#include "table/table_test_support.hpp"

namespace brax {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct PrintCase {
  std::int32_t amount;
  std::string shown;
};

class PrintMoneyTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintMoneyTest, PrintsWithTheDollarPictureForItsSize) {
  testing::TableFixture f;
  // The mode is set before any text is written, because the recorder drops its character grids on
  // a mode change.
  f.game.screen.ChangeMode(8);
  f.game.screen.MoveCursor(5, 10);
  PrintMoney(f.game, GetParam().amount);
  const std::string& shown = GetParam().shown;
  // Reads one character past the amount. The grid starts out as blanks, so that extra place fails
  // only if something other than a blank was written there.
  EXPECT_EQ(f.recorder.At(0, 5, 10, shown.size() + 1), shown + " ");
  // The cursor stays right behind the amount, on the same row.
  EXPECT_EQ(f.game.screen.CursorRow(), 5);
  // For 1500 the text "$  1,500" is 8 characters long, so a start at column 10 leaves the cursor
  // at 18.
  EXPECT_EQ(f.game.screen.cursor_column(), 10 + static_cast<int>(shown.size()));
}

// Digits are padded with blanks to a full group of three: 1500 has four digits, fills six places
// and prints as "$  1,500". From 1,000,000,000 on, a % follows the dollar sign instead of padding.
INSTANTIATE_TEST_SUITE_P(
    Amounts, PrintMoneyTest,
    ::testing::Values(PrintCase{0, "$  0"}, PrintCase{5, "$  5"}, PrintCase{500, "$500"},
                      PrintCase{999, "$999"}, PrintCase{1000, "$  1,000"},
                      PrintCase{1500, "$  1,500"}, PrintCase{25000, "$ 25,000"},
                      PrintCase{999999, "$999,999"}, PrintCase{1000000, "$  1,000,000"},
                      PrintCase{999999999, "$999,999,999"},
                      PrintCase{1000000000, "$%1,000,000,000"}, PrintCase{kMax, "$%2,147,483,647"}),
    [](const auto& param_info) { return testing::CaseName(param_info.param.amount, "dollars"); });

struct RoundCase {
  double amount;
  std::int32_t money;
};

class RoundMoneyTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundMoneyTest, RoundsHalvesToEvenAndHoldsAtTheLimits) {
  EXPECT_EQ(RoundMoney(GetParam().amount), GetParam().money);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, RoundMoneyTest,
    ::testing::Values(RoundCase{89.5, 90}, RoundCase{90.5, 90}, RoundCase{91.5, 92},
                      RoundCase{0.5, 0}, RoundCase{-0.5, 0}, RoundCase{-1.5, -2},
                      RoundCase{10.49, 10}, RoundCase{10.51, 11}, RoundCase{-2.7, -3},
                      RoundCase{2147483646.5, 2147483646}, RoundCase{2147483646.6, kMax},
                      RoundCase{2147483647.0, kMax}, RoundCase{2147483647.5, kMax},
                      RoundCase{8e9, kMax}, RoundCase{1e300, kMax}, RoundCase{-2147483648.0, kMin},
                      RoundCase{-2147483648.6, kMin}, RoundCase{-5e9, kMin}),
    [](const auto& param_info) { return testing::CaseName(param_info.param.amount, "dollars"); });

// A settled hand whose taunt is dismissed at once.
struct SettleCase {
  std::int32_t money;
  float bet;
  int player_total, player_cards;
  std::int32_t money_after;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// SettleCase. It makes a failing case print its inputs; the expected money is already in the
// EXPECT_EQ message.
void PrintTo(const SettleCase& c, std::ostream* os) {
  *os << "money " << c.money << " bet " << c.bet << " total " << c.player_total << " cards "
      << c.player_cards;
}

class SettleHandTest : public ::testing::TestWithParam<SettleCase> {};

TEST_P(SettleHandTest, ChangesMoneyByThePayoutRule) {
  const SettleCase& c = GetParam();
  testing::TableFixture f;
  f.game.screen.ChangeMode(8);
  GameState& s = f.game.state;
  s.Money = c.money;
  s.Bet = c.bet;
  s.PlayerTotal = static_cast<std::int16_t>(c.player_total);
  s.PlayerCount = static_cast<std::int16_t>(c.player_cards);
  // The key must be queued before the call, since the taunt inside SettleHand waits for one.
  f.platform.Type("x");
  SettleHand(f.game);
  EXPECT_EQ(s.Money, c.money_after);
  // Money is settled after the taunt screen, which is gone again.
  EXPECT_EQ(f.game.screen.mode(), 8);
  // An empty key buffer shows that the taunt took the x and left nothing for the next prompt.
  EXPECT_EQ(f.game.screen.keys_waiting(), 0u);
}

// Two cards: 25 * 1.5 = 37.5 is cut to 37 before it is added, giving 537. Four cards: 100 + 2 *
// 10.25 = 120.5 is rounded only as a sum, to the even 120. A bust with 10.5 leaves 89.5, which
// becomes 90, and one with 9.5 leaves 90.5, which also becomes 90.
INSTANTIATE_TEST_SUITE_P(
    Hands, SettleHandTest,
    ::testing::Values(
        // A two-card 21 pays one and a half times the bet, rounded down first.
        SettleCase{500, 25, 21, 2, 537}, SettleCase{100, 10.5f, 21, 2, 115},
        SettleCase{100, 11, 21, 2, 116},
        // Three to five cards pay twice the bet; the sum rounds halves to even.
        SettleCase{100, 25, 21, 3, 150}, SettleCase{100, 10.25f, 21, 4, 120},
        SettleCase{100, 10.75f, 21, 5, 122},
        // Six cards pay three times; seven and more pay as six.
        SettleCase{100, 25, 21, 6, 175}, SettleCase{100, 10.5f, 21, 6, 132},
        SettleCase{100, 25, 21, 7, 175}, SettleCase{100, 25, 21, 11, 175},
        // A bust loses the bet, with the same rounding.
        SettleCase{500, 100, 22, 3, 400}, SettleCase{100, 10.5f, 25, 3, 90},
        SettleCase{100, 9.5f, 23, 3, 90}, SettleCase{101, 10.5f, 22, 4, 90},
        SettleCase{19, 19, 24, 3, 0},
        // A win too large for Money keeps the largest amount Money holds.
        SettleCase{2000000000, 2000000000.0f, 21, 6, kMax},
        SettleCase{2000000000, 2000000000.0f, 21, 2, kMax},
        SettleCase{1073741823, 1073741824.0f, 21, 3, kMax},
        SettleCase{2147483000, 1000.0f, 21, 5, kMax}),
    [](const auto& param_info) {
      const SettleCase& c = param_info.param;
      return testing::CaseName("money", c.money, "bet", c.bet, "total", c.player_total, "cards",
                               c.player_cards);
    });

TEST(Payout21, TakesTheWholeStakeInDoublePrecision) {
  // 16777215 * 1.5 = 25165822.5 is not a single-precision number.
  EXPECT_EQ(Payout21(16777215.0f, 2), 25165822.0);
  EXPECT_EQ(Payout21(16777215.0f, 3), 33554430.0);
  // Single-precision numbers of this size are 4 apart, so a float product would give 50331644
  // here.
  EXPECT_EQ(Payout21(16777215.0f, 6), 50331645.0);
}

struct TableBetCase {
  float bet;
  std::string shown;
};

class DrawTableTest : public ::testing::TestWithParam<TableBetCase> {};

TEST_P(DrawTableTest, ShowsMoneyAndTheBetRoundedToWholeDollars) {
  testing::TableFixture f;
  f.game.screen.ChangeMode(8);
  f.game.state.Money = 1000;
  f.game.state.Bet = GetParam().bet;
  DrawTable(f.game);
  EXPECT_EQ(f.recorder.At(0, 2, 64, 8), "Computer");
  EXPECT_EQ(f.recorder.At(0, 14, 66, 3), "You");
  EXPECT_EQ(f.recorder.At(0, 16, 60, 15), "Money:$  1,000 ");
  EXPECT_EQ(f.recorder.At(0, 17, 60, 4 + GetParam().shown.size()), "Bet:" + GetParam().shown);
  const GameState& s = f.game.state;
  EXPECT_EQ(s.DealerX, 20);
  EXPECT_EQ(s.DealerY, 85);
  EXPECT_EQ(s.PlayerX, 20);
  EXPECT_EQ(s.PlayerY, 185);
}

// 10.5 and 11.5 go to the even dollar, 10 and 12. 999.5 becomes 1000, so the amount must be
// rounded before its picture is chosen, or the comma would be lost.
INSTANTIATE_TEST_SUITE_P(Bets, DrawTableTest,
                         ::testing::Values(TableBetCase{10.5f, "$ 10"}, TableBetCase{11.5f, "$ 12"},
                                           TableBetCase{999.5f, "$  1,000"},
                                           TableBetCase{25.4f, "$ 25"}),
                         [](const auto& param_info) {
                           return testing::CaseName("bet", param_info.param.bet);
                         });

TEST(DrawTable, DrawsTheFrameAndDividersInYellow) {
  testing::TableFixture f;
  ScreenOps& screen = f.game.screen;
  screen.ChangeMode(8);
  screen.DrawLine(200, 50, 210, 60, 3, LineKind::FilledBox);  // left over from before
  f.game.state.Money = 500;
  f.game.state.Bet = 25;
  DrawTable(f.game);
  struct Point {
    int x, y, attribute;
  };
  // Most points sit in pairs on both sides of an edge, so a line one pixel too thick or too thin
  // fails: row 3 is still frame and row 4 is black. The last point lies inside the box drawn
  // beforehand and must be black, which shows that DrawTable clears the screen first.
  for (const Point& p :
       {Point{0, 0, 14}, Point{320, 3, 14}, Point{320, 4, 0}, Point{5, 150, 14}, Point{6, 150, 0},
        Point{320, 196, 14}, Point{320, 195, 0}, Point{634, 150, 14}, Point{633, 150, 0},
        Point{439, 50, 14}, Point{444, 50, 14}, Point{438, 50, 0}, Point{445, 50, 0},
        Point{200, 100, 14}, Point{200, 103, 14}, Point{200, 104, 0}, Point{205, 55, 0}}) {
    EXPECT_EQ(screen.PixelAt(p.x, p.y, 0), p.attribute) << p.x << "," << p.y;
  }
}

}  // namespace
}  // namespace brax
