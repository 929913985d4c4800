#include "table/dealing.hpp"

#include "table/card_drawing.hpp"
#include "table/deck.hpp"

namespace brax {
namespace {

// Takes the top card into the slot, draws it at (x, y) and moves the place on.
void DealCard(Game& game, Card& slot, Flag face_up, std::int16_t& x, std::int16_t y,
              std::int16_t& count) {
  Deck& deck = game.state.Deck;
  if (deck.CardsLeft == 0) ShuffleDeck(game);
  const Card& top = deck.Cards[deck.CardsLeft];
  slot = Card{top.Rank, top.Suit, face_up};

  // Drawn on the hidden page, then shown in one step.
  ScreenOps& screen = game.screen;
  screen.CopyPage(0, 1);
  screen.SetScreen(8, 1, 0);
  DrawCard(game, x, y, slot.Rank, slot.Suit, slot.FaceUp);
  screen.SetScreen(8, 0, 0);
  screen.CopyPage(1, 0);

  x = static_cast<std::int16_t>(x + 20);
  ++count;
  --deck.CardsLeft;
}

}  // namespace

void DealOpeningCards(Game& game) {
  DealToPlayer(game);
  DealToPlayer(game);
  DealToDealer(game, kFalse);  // the hole card
  DealToDealer(game, kTrue);
}

void DealToPlayer(Game& game) {
  GameState& state = game.state;
  if (state.PlayerCount < 0 || state.PlayerCount >= kHandSlots) IllegalFunctionCall();
  DealCard(game, state.PlayerHand[state.PlayerCount], -1, state.PlayerX, state.PlayerY,
           state.PlayerCount);
}

void DealToDealer(Game& game, Flag face_up) {
  GameState& state = game.state;
  if (state.DealerCount < 0 || state.DealerCount >= kHandSlots) IllegalFunctionCall();
  DealCard(game, state.DealerHand[state.DealerCount], face_up, state.DealerX, state.DealerY,
           state.DealerCount);
}

}  // namespace brax
