#include "table/deck.hpp"

#include <utility>

#include "game/random_int.hpp"
#include "screen/vector_font.hpp"

namespace brax {
namespace {

void BuildDeck(Deck& deck) {
  int n = 1;
  for (std::int16_t rank = 1; rank <= 13; ++rank) {
    for (std::int16_t suit = 1; suit <= 4; ++suit) {
      deck.Cards[n] = Card{rank, suit, -1};
      ++n;
    }
  }
}

void ExchangeCards(Game& game, Deck& deck) {
  const int exchanges = 52 * RandomInt(game, 80) + 780;
  for (int i = 0; i < exchanges; ++i) {
    std::int16_t a = 0, b = 0;
    do {
      a = RandomInt(game, 52);
      b = RandomInt(game, 52);
    } while (a == b);
    std::swap(deck.Cards[a].Rank, deck.Cards[b].Rank);
    std::swap(deck.Cards[a].Suit, deck.Cards[b].Suit);
  }
}

}  // namespace

void ShuffleDeck(Game& game) {
  ScreenOps& screen = game.screen;
  screen.Randomize(screen.Clock());

  // The notice goes up on page 1 while the table stays on view on page 0.
  screen.SetScreen(8, 1, 0);
  screen.ClearScreen();
  screen.DrawLine(105, 70, 505, 105, 7, LineKind::FilledBox);
  screen.DrawLine(100, 65, 500, 100, 1, LineKind::FilledBox);
  DrawTitle(screen, "PLEASE WAIT WHILE BRAX SHUFFLES THE DECK", "C14bm155,85s4");
  screen.SetScreen(8, 1, 1);

  Deck& deck = game.state.Deck;
  BuildDeck(deck);
  ExchangeCards(game, deck);
  deck.CardsLeft = 52;

  // Held long enough to be read; keys typed meanwhile stay for the table.
  screen.WaitClockPassed(kShuffleHoldSeconds);

  screen.SetScreen(8, 0, 0);
  screen.ScreenMode = 8;
}

}  // namespace brax
