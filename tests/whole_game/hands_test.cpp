// Hands played through the whole game, in-process: the deal follows the seeded
// shuffle, and every settlement follows from the totals shown.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "backends/headless/headless_platform.hpp"
#include "card_printer.hpp"
#include "flow/visit.hpp"
#include "run_support.hpp"
#include "table/hand_play.hpp"
#include "table_bot.hpp"

namespace brax::testing {
namespace {

// The generator and shuffle, written out again from their rules.
struct ShuffleModel {
  std::uint32_t state;
  float Next() {
    state = static_cast<std::uint32_t>((std::uint64_t{state} * 16598013u + 12820163u) & 0xFFFFFFu);
    return static_cast<float>(state) / 16777216.0f;
  }
  int RandomInt(int n) { return static_cast<int>(std::floor(double{Next()} * n + 1)); }
  std::vector<Card> Deck() {
    std::vector<Card> cards(53);
    int n = 1;
    for (std::int16_t rank = 1; rank <= 13; ++rank)
      for (std::int16_t suit = 1; suit <= 4; ++suit) cards[n++] = Card{rank, suit, -1};
    const int exchanges = 52 * RandomInt(80) + 780;
    for (int i = 0; i < exchanges; ++i) {
      int a, b;
      do {
        a = RandomInt(52);
        b = RandomInt(52);
      } while (a == b);
      std::swap(cards[a], cards[b]);
    }
    return cards;
  }
};

class SeedWatch : public ScreenObserver {
 public:
  explicit SeedWatch(Game& game, HeadlessPlatform& platform) : game_(game), platform_(platform) {}
  void OnRandomize(double seed) override {
    seeds.push_back(seed);
    states.push_back(game_.screen.random_state());
    times.push_back(platform_.elapsed());
  }
  void OnText(int, int row, int column, int, std::string_view text) override {
    if (row == 18 && column == 60) scores.emplace_back(text);
  }
  std::vector<double> seeds, times;
  std::vector<std::uint32_t> states;
  std::vector<std::string> scores;

 private:
  Game& game_;
  HeadlessPlatform& platform_;
};

TEST(Deal, OpeningCardsFollowTheSeededShuffle) {
  GameFolder folder;
  // Each start time with its opening pair (as the shuffle deals it) and the
  // score that pair shows: an ace counts 11 unless that would bust the hand.
  struct Opening {
    const char* start;
    const char* score;
  };
  for (const auto& [start, score] : {
           Opening{"12:00:00", "Score: 8 "},   // 2, 6
           Opening{"18:30:17", "Score: 13 "},  // 7, 6
           Opening{"23:59:58", "Score: 12 "},  // 10, 2, dealt just before midnight
           Opening{"12:05:22", "Score: 16 "},  // ace, 5
           Opening{"13:00:37", "Score: 12 "},  // ace, ace: one counts 11, the other 1
       }) {
    HeadlessPlatform::Options options;
    int h, m, s;
    std::sscanf(start, "%d:%d:%d", &h, &m, &s);
    options.start.seconds_since_midnight = h * 3600 + m * 60 + s;
    HeadlessPlatform platform(options);
    Game game(platform, folder.path());
    SeedWatch watch(game, platform);
    game.screen.SetObserver(&watch);
    game.screen.ChangeMode(8);
    game.state.Money = 500;
    game.state.AccountNumber = 1;
    platform.Type("25\rq");
    EXPECT_THROW(PlayHand(game), ProgramEnd);

    ASSERT_EQ(watch.seeds.size(), 1u) << start;
    // The seed is the clock of that moment, in whole timer ticks.
    const double clock = std::fmod(options.start.seconds_since_midnight + watch.times[0], 86400);
    EXPECT_EQ(watch.seeds[0],
              static_cast<float>(std::floor(clock * (1193182.0 / 65536)) / (1193182.0 / 65536)))
        << start;
    ShuffleModel model{watch.states[0]};
    const std::vector<Card> deck = model.Deck();
    const std::vector<Card> player = {deck[52], deck[51]};
    const std::vector<Card> dealer = {deck[50], deck[49]};
    EXPECT_EQ(game.state.PlayerHand[0], player[0]) << start;
    EXPECT_EQ(game.state.PlayerHand[1], player[1]) << start;
    // The hole card is dealt face down, the dealer's second card face up.
    EXPECT_EQ(game.state.DealerHand[0], (Card{dealer[0].Rank, dealer[0].Suit, 0})) << start;
    EXPECT_EQ(game.state.DealerHand[1], dealer[1]) << start;
    ASSERT_FALSE(watch.scores.empty());
    EXPECT_EQ(watch.scores.back(), score) << start;
    EXPECT_EQ(game.state.Deck.CardsLeft, 48);
  }
}

TEST(Settlement, EveryHandPaysAsItsTotalsSay) {
  GameFolder folder;
  HeadlessPlatform platform;
  Game game(platform, folder.path());
  TableBot bot(game, platform, 10, 400);
  game.screen.SetObserver(&bot);
  game.screen.ChangeMode(8);
  game.state.Money = 5000;
  game.state.AccountNumber = 1;
  try {
    for (;;) PlayHand(game);
  } catch (const ProgramEnd& end) {
    ASSERT_EQ(end.reason, EndReason::Stalled) << end.detail;
  }
  ASSERT_EQ(bot.hands.size(), 400u);
  int blackjacks = 0, busts = 0, ties = 0, dealer_busts = 0;
  for (std::size_t i = 0; i < bot.hands.size(); ++i) {
    const HandRecord& hand = bot.hands[i];
    std::int32_t expected = hand.money_before;
    if (hand.player_total == 21) {
      const int count = hand.player_cards;
      expected += count == 2 ? hand.bet * 3 / 2 : count <= 5 ? 2 * hand.bet : 3 * hand.bet;
      blackjacks += count == 2;
      EXPECT_FALSE(hand.dealer_played) << "hand " << i;
    } else if (hand.player_total > 21) {
      expected -= hand.bet;
      ++busts;
      EXPECT_FALSE(hand.dealer_played) << "hand " << i;
    } else {
      ASSERT_TRUE(hand.dealer_played) << "hand " << i;
      EXPECT_GE(hand.dealer_total, 17) << "hand " << i;
      const bool win = hand.dealer_total > 21 || hand.player_total > hand.dealer_total;
      expected += win ? hand.bet : -hand.bet;
      ties += hand.player_total == hand.dealer_total;
      dealer_busts += hand.dealer_total > 21;
    }
    EXPECT_EQ(hand.money_after, expected) << "hand " << i;
  }
  // The run met every kind of ending at least once.
  EXPECT_GT(blackjacks, 0);
  EXPECT_GT(busts, 0);
  EXPECT_GT(ties, 0);
  EXPECT_GT(dealer_busts, 0);
}

}  // namespace
}  // namespace brax::testing
