/*
 * Plays whole hands from stacked decks and scripted keys, then checks the money, the hands, the
 * panel texts and the way each hand ended. A script supplies the bet line, then the decisions,
 * then a key that ends the taunt, so a key too many or too few shows as a wrong ending or as input
 * left over. Further tests cover quitting, saving, a reshuffle in mid-hand, full hands and a
 * repeatable shuffled hand.
 */
#include "table/hand_play.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "records/accounts.hpp"
#include "table/dealing.hpp"
#include "table/table_screen.hpp"
#include "table/table_test_support.hpp"

namespace brax {
namespace {

using testing::Shots;
using testing::StackDeck;
using testing::TableFixture;

using Cards = std::vector<std::pair<int, int>>;

std::vector<ScriptStep> Keys(std::string_view typed) { return TypeSteps(typed); }
// Joins scripts so that typed text and special keys can be mixed in one expression. Both sides are
// taken by value, which lets the steps of the right one be moved.
std::vector<ScriptStep> operator+(std::vector<ScriptStep> a, std::vector<ScriptStep> b) {
  for (auto& s : b) a.push_back(std::move(s));
  return a;
}
std::vector<ScriptStep> Special(std::uint8_t scan_code) {
  return {step::Press{Key::Special(scan_code)}};
}

// The opening deal takes player, player, dealer (face down), dealer; hits follow.
struct HandCase {
  // Also the name of the generated test, so it must be unique and made of letters and digits.
  std::string name;
  Cards deck;
  std::vector<ScriptStep> keys;  // the bet line, the decisions, a key for the taunt
  // Each case starts with 500, so 600 means a win of a 100 bet and 400 its loss.
  std::int32_t money_after;
  int player_cards;
  bool dealer_played;
};

// Found by the test library when it prints a parameter; a failure then shows the case's name
// instead of its raw bytes.
void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class PlayHandTest : public ::testing::TestWithParam<HandCase> {};

TEST_P(PlayHandTest, PlaysTheHandToItsSettlement) {
  const HandCase& c = GetParam();
  TableFixture f;
  f.game.state.Money = 500;
  StackDeck(f.game, c.deck);
  f.platform.AddSteps(c.keys);
  PlayHand(f.game);

  const GameState& s = f.game.state;
  EXPECT_EQ(s.Money, c.money_after);
  EXPECT_EQ(s.PlayerCount, c.player_cards);
  EXPECT_EQ(s.SaveRequested, 0);
  EXPECT_EQ(f.game.screen.mode(), 8);
  // Together these two checks prove that the hand used up its whole script, with the last key
  // ending the taunt.
  EXPECT_TRUE(f.platform.script_done());
  EXPECT_EQ(f.game.screen.keys_waiting(), 0u);

  const testing::TextRun* esc = f.recorder.Find("Press Esc to save.");
  ASSERT_NE(esc, nullptr);
  EXPECT_EQ(esc->row, 23);
  EXPECT_EQ(esc->column, 60);
  // The dealer's lines appear only when the dealer plays.
  const testing::TextRun* hit = f.recorder.FindExact("Hit");
  bool dealer_score = false;
  for (const testing::TextRun& e : f.recorder.texts)
    dealer_score = dealer_score || (e.row == 4 && e.column == 60 && e.text.rfind("Score:", 0) == 0);
  EXPECT_EQ(dealer_score, c.dealer_played);
  // The dealer's "Hit" goes to row 3 even when no card is drawn. The player's prompt on row 19 is
  // a longer text, so an exact match doesn't pick it up.
  EXPECT_EQ(hit != nullptr && hit->row == 3, c.dealer_played);
  // The hole card is turned over only if the dealer plays; after a blackjack, a bust or a 21 by
  // hits it stays face down.
  EXPECT_EQ(s.DealerHand[0].FaceUp, c.dealer_played ? -1 : 0);
}

// Blackjack pays one and a half times the bet with the half dropped: 25 gives 37, so 537. A 21
// reached by hits pays twice, or three times with six or more cards, and ends the turn without a
// stay key: 2 + 2 + 2 + 2 + 3 + 10 is 21 in six cards, so 500 + 300 = 800. A tie loses. Up and Del
// act as H and S, whose ASCII codes 72 and 83 equal those keys' scan codes.
INSTANTIATE_TEST_SUITE_P(
    Hands, PlayHandTest,
    ::testing::Values(
        HandCase{"Blackjack", {{1, 1}, {13, 2}, {5, 3}, {6, 4}}, Keys("25\rx"), 537, 2, false},
        HandCase{
            "Bust", {{10, 1}, {6, 2}, {10, 3}, {7, 4}, {10, 2}}, Keys("100\rHx"), 400, 3, false},
        HandCase{"DealerHigher", {{10, 1}, {8, 2}, {10, 3}, {9, 4}}, Keys("100\rSx"), 400, 2, true},
        HandCase{
            "TieGoesToTheDealer", {{10, 1}, {8, 2}, {9, 3}, {9, 4}}, Keys("100\rSx"), 400, 2, true},
        HandCase{"PlayerHigher", {{10, 1}, {9, 2}, {10, 3}, {8, 4}}, Keys("100\rsx"), 600, 2, true},
        HandCase{"DealerBusts",
                 {{10, 1}, {8, 2}, {10, 3}, {6, 4}, {10, 4}},
                 Keys("100\rSx"),
                 600,
                 2,
                 true},
        HandCase{"DealerStandsOnSoft17",
                 {{10, 1}, {8, 2}, {1, 3}, {6, 4}},
                 Keys("100\rSx"),
                 600,
                 2,
                 true},
        HandCase{"DealerDrawsOn16",
                 {{10, 1}, {10, 2}, {10, 3}, {6, 4}, {5, 4}},
                 Keys("100\rSx"),
                 400,
                 2,
                 true},
        HandCase{"ThreeCard21PaysTwice",
                 {{5, 1}, {6, 2}, {10, 3}, {7, 4}, {10, 2}},
                 Keys("100\rhx"),
                 700,
                 3,
                 false},
        HandCase{"SpaceHits",
                 {{5, 1}, {6, 2}, {10, 3}, {7, 4}, {13, 2}},
                 Keys("100\r x"),
                 700,
                 3,
                 false},
        HandCase{"SixCard21PaysThrice",
                 {{2, 1}, {2, 2}, {10, 3}, {10, 4}, {2, 3}, {2, 4}, {3, 1}, {10, 1}},
                 Keys("100\rHHHHx"),
                 800,
                 6,
                 false},
        HandCase{"SevenCard21PaysAsSix",
                 {{2, 1}, {2, 2}, {10, 3}, {10, 4}, {2, 3}, {2, 4}, {3, 1}, {3, 2}, {7, 1}},
                 Keys("100\rHHHHHx"),
                 800,
                 7,
                 false},
        HandCase{"OtherKeysAreIgnored",
                 {{10, 1}, {9, 2}, {10, 3}, {8, 4}},
                 Keys("100\rx1\r\t") + Special(scan::F1) + Keys("Sx"),
                 600,
                 2,
                 true},
        HandCase{"UpArrowHitsDeleteStays",
                 {{5, 1}, {6, 2}, {10, 3}, {8, 4}, {8, 2}},
                 Keys("100\r") + Special(scan::Up) + Special(scan::Del) + Keys("x"),
                 600,
                 3,
                 true}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(PlayHand, ShowsThePromptAndTheScoreInThePanel) {
  TableFixture f;
  f.game.state.Money = 500;
  StackDeck(f.game, {{10, 1}, {7, 2}, {10, 3}, {8, 4}});
  Shots shots(f.platform);
  f.platform.Type("100\r");
  f.platform.AddSteps({step::Shot{"asking"}});
  f.platform.Type("Sx");
  PlayHand(f.game);
  std::vector<std::pair<int, std::string>> at;  // (row, text) of the panel, in order
  for (const testing::TextRun& e : f.recorder.texts)
    if (e.page == 0 && e.column == 60) at.emplace_back(e.row, e.text);
  // The order is part of the check. The 17 blanks on row 19 wipe the 17 characters of the prompt
  // before the dealer's lines appear.
  const std::vector<std::pair<int, std::string>> expected{{16, "Money:"},
                                                          {17, "Bet:"},
                                                          {18, "Score: 17 "},
                                                          {23, "Press Esc to save."},
                                                          {19, "Hit or Stay(H/S)?"},
                                                          {19, "                 "},
                                                          {3, "Hit"},
                                                          {3, "Stay"},
                                                          {4, "Score: 18 "}};
  EXPECT_EQ(at, expected);
  EXPECT_EQ(f.game.state.Money, 400);

  // While the player decides, the dealer's first card lies face down.
  const auto& asking = shots.pictures.at("asking");
  auto px = [&asking](int x, int y) {
    return asking.pixels[static_cast<std::size_t>(y) * 640 + x];
  };
  // The dealer's cards stand at x 20 and x 40, so only the strip from 21 to 38 of the first is in
  // view. A card face down has no marks there, while the second shows its whole face.
  int hole_marks = 0, open_marks = 0;
  for (int y = 85 - 69; y <= 85 - 1; ++y) {
    for (int x = 21; x <= 38; ++x) hole_marks += px(x, y) != 15;
    for (int x = 41; x <= 139; ++x) open_marks += px(x, y) != 15;
  }
  EXPECT_EQ(hole_marks, 0);
  EXPECT_GT(open_marks, 100);
}

TEST(PlayHand, QuitsAtOnceOnQ) {
  // PgDn quits like Q, its scan code 81 being the ASCII code of Q.
  for (auto keys : {Keys("100\rQ"), Keys("100\rq"), Keys("100\r") + Special(scan::PgDn)}) {
    TableFixture f;
    f.game.state.Money = 500;
    StackDeck(f.game, {{10, 1}, {7, 2}, {10, 3}, {8, 4}});
    f.platform.AddSteps(keys);
    try {
      PlayHand(f.game);
      ADD_FAILURE() << "PlayHand returned";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.reason, EndReason::QuickQuit);
    }
    // The bet of 100 was entered but is not yet taken from the money.
    EXPECT_EQ(f.game.state.Money, 500);
  }
}

TEST(PlayHand, EscSavesTheMoneyFromBeforeTheHandAndAbandonsIt) {
  TableFixture f;
  const std::int16_t slot = AddAccount(f.game, "DEX", "PW");
  ASSERT_GE(slot, 1);
  f.game.state.AccountNumber = slot;
  // The game must hold both the slot and the owner of the stored account, as it would for a player
  // who has signed in, before the save can be checked against the record.
  f.game.account_owner = OwnerOf(ReadAccount(f.game, slot));
  f.game.state.Money = 750;
  StackDeck(f.game, {{10, 1}, {7, 2}, {10, 3}, {8, 4}});
  f.platform.Type("100\r\x1b");
  PlayHand(f.game);

  const GameState& s = f.game.state;
  EXPECT_EQ(s.SaveRequested, -1);
  // The money is still 750 despite the bet of 100, and the same sum goes into the record below.
  EXPECT_EQ(s.Money, 750);
  EXPECT_EQ(f.game.screen.mode(), 12);
  const testing::TextRun* saving = f.recorder.Find("Saving...");
  ASSERT_NE(saving, nullptr);
  EXPECT_EQ(saving->row, 15);
  EXPECT_EQ(saving->column, 1);
  const AccountRecord record = ReadAccount(f.game, slot);
  EXPECT_EQ(record.Money, 750);
  EXPECT_EQ(record.Plays, 1);
  EXPECT_NE(record.LastDay, 0.0f);
  EXPECT_EQ(f.recorder.FindExact("Hit"), nullptr);  // the dealer never played
  for (const testing::TextRun& e : f.recorder.texts) EXPECT_NE(e.colour, 4) << e.text;  // no taunt
}

TEST(PlayHand, AReshuffleInTheMiddleOfAHandShowsItsNoticeAndPlaysOn) {
  TableFixture f;
  f.game.state.Money = 500;
  // The opening deal takes all four cards, so the player's hit at 12 is the one that forces the
  // shuffle.
  StackDeck(f.game, {{10, 1}, {2, 2}, {10, 3}, {7, 4}}, 4);  // the last four cards
  f.platform.Type("100\rHSx");
  PlayHand(f.game);
  EXPECT_EQ(
      f.recorder.TitleTexts(),
      (std::vector<std::string>{"BETTING TABLE", "PLEASE WAIT WHILE BRAX SHUFFLES THE DECK"}));
  const GameState& s = f.game.state;
  EXPECT_EQ(s.PlayerCount, 3);
  // The third card comes from the shuffle and may end the turn by itself, so the test checks
  // counts and not the settlement. The hit alone leaves 51.
  EXPECT_GE(s.Deck.CardsLeft, 49);  // the dealer may have drawn from the new deck too
  EXPECT_LE(s.Deck.CardsLeft, 51);
}

TEST(Dealing, AHitAfterTheLastCardShufflesAndDealsOntoTheSameTable) {
  TableFixture f;
  ScreenOps& screen = f.game.screen;
  screen.ChangeMode(8);
  f.game.state.Money = 500;
  f.game.state.Bet = 100;
  DrawTable(f.game);
  StackDeck(f.game, {{10, 1}, {2, 2}, {10, 3}, {7, 4}}, 4);
  DealOpeningCards(f.game);
  ASSERT_EQ(f.game.state.Deck.CardsLeft, 0);
  // Taken after the opening deal, so that the comparison shows what the hit and its shuffle
  // changed and nothing else.
  const std::vector<std::uint8_t> before(screen.page(0).begin(), screen.page(0).end());

  DealToPlayer(f.game);
  EXPECT_EQ(f.recorder.titles.size(), 1u);
  EXPECT_EQ(f.game.state.Deck.CardsLeft, 51);
  EXPECT_EQ(screen.visible_page(), 0);
  // Only the new card's place (x 59..167, y 113..190) has changed.
  int changed_elsewhere = 0, changed_there = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool differs = screen.PixelAt(x, y, 0) != before[static_cast<std::size_t>(y) * 640 + x];
      // The third card stands at x 20 + 2 * 20 = 60 with its lower edge at y 185. The box adds the
      // border on the left and the shadow on the right and below.
      const bool in_card = x >= 59 && x <= 167 && y >= 113 && y <= 190;
      (in_card ? changed_there : changed_elsewhere) += differs;
    }
  }
  EXPECT_EQ(changed_elsewhere, 0);
  EXPECT_GT(changed_there, 1000);
}

TEST(PlayHand, ThePlayersTurnEndsAtElevenCards) {
  TableFixture f;
  f.game.state.Money = 500;
  // The player holds two aces (12) and draws eight more, counting 13 up to 20, so no total of 21
  // ends the turn early. The two then makes 22, which falls back to 12 with every ace low.
  Cards deck{{1, 1}, {1, 2}, {10, 3}, {8, 4}};
  for (int i = 0; i < 8; ++i) deck.push_back({1, 1 + i % 4});
  deck.push_back({2, 1});
  StackDeck(f.game, deck);
  // Ten aces and a two make 12; a tenth H finds the turn over and ends the taunt.
  f.platform.Type("100\rHHHHHHHHHH");
  PlayHand(f.game);
  const GameState& s = f.game.state;
  EXPECT_EQ(s.PlayerCount, 11);
  EXPECT_EQ(s.PlayerTotal, 12);
  // Eleven cards at 20 pixels each, starting from 20.
  EXPECT_EQ(s.PlayerX, 240);
  EXPECT_EQ(s.Money, 400);  // 12 against 18
}

TEST(PlayHand, TheDealerStopsDrawingAtElevenCards) {
  TableFixture f;
  f.game.state.Money = 500;
  // Ace, ace: soft 12; four more aces: 16; a six: hard 12; four aces: 16.
  Cards deck{{10, 1}, {10, 2}, {1, 3}, {1, 4}, {1, 1}, {1, 2}, {1, 3},
             {1, 4},  {6, 1},  {1, 1}, {1, 2}, {1, 3}, {1, 4}};
  // On 16 the dealer would draw again; the limit of eleven cards is what stops the hand here.
  deck.push_back({10, 1});  // never dealt: the hand is full
  StackDeck(f.game, deck);
  f.platform.Type("100\rSx");
  PlayHand(f.game);
  const GameState& s = f.game.state;
  EXPECT_EQ(s.DealerCount, 11);
  EXPECT_EQ(s.DealerTotal, 16);
  EXPECT_EQ(s.DealerX, 240);
  EXPECT_EQ(s.Money, 600);  // 20 against 16
  // The dealer's "Stay" appears even though the full hand, not the total, ended the drawing.
  EXPECT_NE(f.recorder.FindExact("Stay"), nullptr);
}

// No deck is stacked here, so the hand starts with a real shuffle seeded from the headless clock.
// Two runs must agree in both the money and the generator's state.
TEST(PlayHand, AShuffledHandIsTheSameOnEveryRun) {
  auto run = [] {
    TableFixture f;
    f.game.state.Money = 500;
    f.platform.Type("100\rSx");
    PlayHand(f.game);
    const GameState& s = f.game.state;
    // The money follows from the cards that were dealt.
    std::int32_t expected = 400;
    // The script has no hit, so a total of 21 can only be a two-card blackjack: 500 + 150 = 650.
    if (s.PlayerTotal == 21) {
      expected = 650;
    } else if (s.DealerTotal > 21 || s.PlayerTotal > s.DealerTotal) {
      // A bet of 100 won at even money. A tie matches neither branch and keeps the 400 of a loss.
      expected = 600;
    }
    EXPECT_EQ(s.Money, expected);
    EXPECT_EQ(f.recorder.seeds.size(), 1u);
    return std::pair{s.Money, f.game.screen.random_state()};
  };
  const auto first = run();
  EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace brax
