#include "table/hand_value.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "case_name.hpp"
#include "table/table_test_support.hpp"

namespace brax {
namespace {

struct HandCase {
  std::vector<int> ranks;
  int value;
};

class HandValueTest : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandValueTest, CountsTheBestValue) {
  std::vector<Card> cards;
  for (int rank : GetParam().ranks) cards.push_back(Card{static_cast<std::int16_t>(rank), 1, -1});
  EXPECT_EQ(HandValue(cards), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Hands, HandValueTest,
    ::testing::Values(HandCase{{}, 0}, HandCase{{10, 7}, 17}, HandCase{{11, 12}, 20},
                      HandCase{{13, 5, 9}, 24},       // faces count 10; a bust stays a bust
                      HandCase{{1, 6}, 17},           // soft 17
                      HandCase{{1, 13}, 21},          // ace and a face
                      HandCase{{1, 1}, 12},           // only one ace counts 11
                      HandCase{{1, 1, 9}, 21},        // 11 + 1 + 9
                      HandCase{{1, 9, 5}, 15},        // 11 would bust: both low
                      HandCase{{1, 1, 1}, 13},        // three aces
                      HandCase{{1, 1, 1, 1}, 14},     // four aces
                      HandCase{{1, 1, 1, 1, 7}, 21},  // 11 + 3 + 7
                      HandCase{{1, 1, 1, 1, 8}, 12},  // 11 would make 23
                      HandCase{{5, 5, 1}, 21},        // ace last still counts 11
                      HandCase{{5, 6, 1}, 12},        // 22 would bust
                      HandCase{{2, 2, 2, 2, 3, 3, 7}, 21}),
    [](const auto& param_info) { return testing::CaseName("ranks", param_info.param.ranks); });

TEST(UpdatePlayerTotal, ShowsTheScoreInThePanel) {
  testing::TableFixture f;
  f.game.screen.ChangeMode(8);
  GameState& s = f.game.state;
  s.PlayerHand[0] = Card{1, 1, -1};
  s.PlayerHand[1] = Card{6, 2, -1};
  s.PlayerHand[2] = Card{13, 2, -1};  // not yet dealt: must not count
  s.PlayerCount = 2;
  UpdatePlayerTotal(f.game);
  EXPECT_EQ(s.PlayerTotal, 17);
  EXPECT_EQ(f.recorder.At(0, 18, 60, 11), "Score: 17  ");
}

TEST(UpdateDealerTotal, CountsTheDealersCardsAndPrintsNothing) {
  testing::TableFixture f;
  f.game.screen.ChangeMode(8);
  GameState& s = f.game.state;
  s.DealerHand[0] = Card{10, 3, 0};  // the hole card counts too
  s.DealerHand[1] = Card{1, 4, -1};
  s.DealerCount = 2;
  UpdateDealerTotal(f.game);
  EXPECT_EQ(s.DealerTotal, 21);
  EXPECT_TRUE(f.recorder.texts.empty());
}

}  // namespace
}  // namespace brax
