/*
 * Checks shuffling, dealing and the wording of card names in a headless game that records titles,
 * seeds and screen pages. The shuffle is proved by repeating its draws on a second generator with
 * the same seed, then comparing the deck slot by slot and the final generator state. The dealing
 * tests follow cards from slot 52 downwards and expect a deal from an empty deck to shuffle first.
 */
#include "table/deck.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "case_name.hpp"
#include "table/card_names.hpp"
#include "table/dealing.hpp"
#include "table/table_screen.hpp"
#include "table/table_test_support.hpp"

namespace brax {
namespace {

using testing::Shots;
using testing::TableFixture;

const std::pair<std::string, std::string> kShuffleTitle{"PLEASE WAIT WHILE BRAX SHUFFLES THE DECK",
                                                        "C14bm155,85s4"};

// The exchanges worked out from a second generator seeded the same way.
struct ReferenceShuffle {
  // Slot 0 stays unused, so indices match the deck's own slots 1 to 52.
  std::array<Card, 53> cards{};
  int exchanges = 0;
  std::uint32_t state_after = 0;
};

// The order of the draws matters as much as their number: the exchange count comes first, then two
// slots for each exchange. One draw more or less would shift all that follow.
ReferenceShuffle ShuffleLikeTheDealer(double seed) {
  HeadlessPlatform other;
  ScreenOps gen(other);
  gen.Randomize(seed);
  // Turns a fraction into 1..n: with n = 52, a fraction of 0.5 gives floor(26) + 1 = 27.
  auto draw = [&gen](int n) { return static_cast<int>(std::floor(gen.Random() * n)) + 1; };
  ReferenceShuffle out;
  int n = 1;
  // The suit runs fastest: slot 4 holds rank 1 of suit 4, slot 5 rank 2 of suit 1.
  for (int rank = 1; rank <= 13; ++rank)
    for (int suit = 1; suit <= 4; ++suit)
      out.cards[n++] = Card{static_cast<std::int16_t>(rank), static_cast<std::int16_t>(suit), -1};
  // A draw of 1 gives 52 + 780 = 832 exchanges, a draw of 80 gives 4160 + 780 = 4940.
  out.exchanges = 52 * draw(80) + 780;
  for (int i = 0; i < out.exchanges; ++i) {
    int a = 0, b = 0;
    // When both slots are equal, both are drawn again. The rejected draws still move the generator
    // on, so they must be repeated here too.
    do {
      a = draw(52);
      b = draw(52);
    } while (a == b);
    std::swap(out.cards[a], out.cards[b]);
  }
  out.state_after = gen.random_state();
  return out;
}

class ShuffleDeckTest : public ::testing::TestWithParam<double> {};

TEST_P(ShuffleDeckTest, SeedsWithTheClockAndExchangesAsManyTimesAsDrawn) {
  HeadlessPlatform::Options options;
  options.start.seconds_since_midnight = GetParam();
  TableFixture f(options);
  f.game.screen.ChangeMode(8);
  // Read before the shuffle, because the notice is held for a while and a later reading could
  // differ from the seed.
  const float clock = f.game.screen.Clock();
  ShuffleDeck(f.game);

  ASSERT_EQ(f.recorder.seeds.size(), 1u);
  EXPECT_EQ(f.recorder.seeds[0], static_cast<double>(clock));
  const ReferenceShuffle expected = ShuffleLikeTheDealer(clock);
  // Equal states mean as many draws on both sides, rejected pairs included.
  EXPECT_EQ(f.game.screen.random_state(), expected.state_after);
  EXPECT_GE(expected.exchanges, 832);
  EXPECT_LE(expected.exchanges, 4940);

  const Deck& deck = f.game.state.Deck;
  EXPECT_EQ(deck.CardsLeft, 52);
  std::set<std::pair<int, int>> seen;
  for (int n = 1; n <= 52; ++n) {
    EXPECT_EQ(deck.Cards[n].Rank, expected.cards[n].Rank) << n;
    EXPECT_EQ(deck.Cards[n].Suit, expected.cards[n].Suit) << n;
    EXPECT_EQ(deck.Cards[n].FaceUp, -1);
    seen.insert({deck.Cards[n].Rank, deck.Cards[n].Suit});
  }
  // With 52 different pairs, no card was lost or doubled by the exchanges.
  EXPECT_EQ(seen.size(), 52u);
  EXPECT_EQ(*seen.begin(), (std::pair{1, 1}));
  EXPECT_EQ(*seen.rbegin(), (std::pair{13, 4}));
}

// Midnight, noon, a time with a fraction of a second, and the last whole second of the day.
INSTANTIATE_TEST_SUITE_P(StartTimes, ShuffleDeckTest,
                         ::testing::Values(0.0, 12 * 3600.0, 12 * 3600.0 + 37.3, 86399.0),
                         [](const auto& param_info) {
                           return testing::CaseName("at", param_info.param);
                         });

TEST(ShuffleDeck, ShowsItsNoticeOnPageOneAndBringsTheTableBackUnchanged) {
  TableFixture f;
  Shots shots(f.platform);
  ScreenOps& screen = f.game.screen;
  screen.ChangeMode(8);
  f.game.state.Money = 500;
  f.game.state.Bet = 25;
  DrawTable(f.game);
  const std::vector<std::uint8_t> table(screen.page(0).begin(), screen.page(0).end());
  // The picture is taken while the notice is up, and the key is typed ahead so that it can be seen
  // to survive the shuffle.
  f.platform.AddSteps({step::Shot{"notice"}, step::Ahead{"h"}});

  const double start = f.platform.elapsed();
  ShuffleDeck(f.game);

  EXPECT_EQ(f.recorder.titles, (std::vector{kShuffleTitle}));
  const auto& notice = shots.pictures.at("notice");
  ASSERT_EQ(notice.mode, 8);
  auto at = [&notice](int x, int y) {
    return notice.pixels[static_cast<std::size_t>(y) * 640 + x];
  };
  EXPECT_EQ(at(110, 95), 1);   // the panel
  EXPECT_EQ(at(503, 104), 7);  // its shadow
  EXPECT_EQ(at(99, 64), 0);    // the rest of page 1 is cleared
  EXPECT_EQ(at(20, 2), 0);     // where the table's frame is on page 0
  int lettering = 0;
  for (int y = 65; y <= 100; ++y)
    for (int x = 100; x <= 500; ++x) lettering += at(x, y) == 14;
  EXPECT_GT(lettering, 100);

  EXPECT_EQ(screen.active_page(), 0);
  EXPECT_EQ(screen.visible_page(), 0);
  EXPECT_EQ(screen.mode(), 8);
  EXPECT_EQ(screen.ScreenMode, 8);
  EXPECT_TRUE(std::equal(table.begin(), table.end(), screen.page(0).begin()));
  // Held long enough to be read; the key pressed meanwhile is still waiting.
  EXPECT_GE(f.platform.elapsed() - start, kShuffleHoldSeconds);
  // The upper bound shows that the waiting key neither shortens nor prolongs the hold.
  EXPECT_LT(f.platform.elapsed() - start, kShuffleHoldSeconds + 0.2);
  EXPECT_EQ(screen.keys_waiting(), 1u);
}

TEST(Dealing, TheFirstCardOfAVisitShufflesEvenWithCardsLeftOver) {
  TableFixture f;
  f.game.screen.ChangeMode(8);
  f.game.state.Money = 500;
  DrawTable(f.game);
  testing::StackDeck(f.game, {{13, 4}, {13, 4}});
  // The stacked kings stay in their slots; only the count says that the deck is used up.
  f.game.state.Deck.CardsLeft = 0;  // a new visit
  DealToPlayer(f.game);
  EXPECT_EQ(f.recorder.titles, (std::vector{kShuffleTitle}));
  const GameState& s = f.game.state;
  EXPECT_EQ(s.Deck.CardsLeft, 51);
  EXPECT_EQ(s.PlayerHand[0].Rank, s.Deck.Cards[52].Rank);
  EXPECT_EQ(s.PlayerHand[0].Suit, s.Deck.Cards[52].Suit);
}

TEST(Dealing, DealsFromTheTopDownAndReshufflesForThe53rdCard) {
  TableFixture f;
  f.game.screen.ChangeMode(8);
  f.game.state.Money = 500;
  DrawTable(f.game);
  GameState& s = f.game.state;
  std::set<std::pair<int, int>> dealt;
  for (int i = 0; i < 52; ++i) {
    // A hand has too few slots for 52 cards, so the count and the x position start over while the
    // deck runs on.
    if (s.PlayerCount == kHandSlots) {  // a fresh hand's worth of room
      s.PlayerCount = 0;
      s.PlayerX = 20;
    }
    DealToPlayer(f.game);
    const Card& card = s.PlayerHand[s.PlayerCount - 1];
    // Deal i takes slot 52 - i: the first comes from slot 52, the last (i = 51) from slot 1.
    EXPECT_EQ(card.Rank, s.Deck.Cards[52 - i].Rank);
    EXPECT_EQ(card.Suit, s.Deck.Cards[52 - i].Suit);
    EXPECT_EQ(card.FaceUp, -1);
    dealt.insert({card.Rank, card.Suit});
  }
  EXPECT_EQ(dealt.size(), 52u);
  EXPECT_EQ(s.Deck.CardsLeft, 0);
  EXPECT_EQ(f.recorder.titles.size(), 1u);

  s.DealerCount = 0;
  DealToDealer(f.game, 0);
  EXPECT_EQ(f.recorder.titles.size(), 2u);
  EXPECT_EQ(s.Deck.CardsLeft, 51);
  EXPECT_EQ(s.DealerHand[0].FaceUp, 0);
  EXPECT_EQ(s.DealerHand[0].Rank, s.Deck.Cards[52].Rank);
  // One card moves the dealer's next place from 20 to 40.
  EXPECT_EQ(s.DealerX, 40);
  EXPECT_EQ(s.DealerCount, 1);
}

}  // namespace
}  // namespace brax

namespace brax {
namespace {

TEST(CardName, ReadsAsAPlayerWouldSayIt) {
  EXPECT_EQ(CardName(Card{12, 4, -1}), "queen of spades");
  EXPECT_EQ(CardName(Card{1, 1, 0}), "ace of hearts (face down)");
  EXPECT_EQ(CardName(Card{10, 3, -1}), "ten of diamonds");
  EXPECT_EQ(CardName(Card{0, 0, 0}), "card(0, 0)");
}

}  // namespace
}  // namespace brax
