#include "table/settlement.hpp"

#include <cmath>

#include "screen/print_at.hpp"
#include "table/card_drawing.hpp"
#include "table/dealing.hpp"
#include "table/hand_value.hpp"
#include "table/money.hpp"
#include "table/taunts.hpp"

namespace brax {
namespace {

// Every change of Money is worked out in floating point and stored back
// rounded, halves to even, held at the 32-bit limits.
void AddToMoney(GameState& state, double amount) {
  state.Money = RoundMoney(static_cast<double>(state.Money) + amount);
}

void Win(Game& game, double amount) {
  game.screen.ClearScreen();
  WinTaunt(game);
  AddToMoney(game.state, amount);
}

void Lose(Game& game) {
  game.screen.ClearScreen();
  LoseTaunt(game);
  AddToMoney(game.state, -static_cast<double>(game.state.Bet));
}

}  // namespace

double Payout21(float bet, int cards) {
  const double stake = bet;
  if (cards <= 2) return std::floor(stake * 1.5);
  if (cards <= 5) return stake * 2;
  // Seven or more cards pay as six: a longer 21 is no lesser feat.
  return stake * 3;
}

void DealerTurn(Game& game) {
  ScreenOps& screen = game.screen;
  GameState& state = game.state;

  // The hole card is turned on the hidden page and shown in one step.
  screen.CopyPage(0, 1);
  screen.SetScreen(8, 1, 0);
  screen.DrawLine(20, 97, 438, 10, 0, LineKind::FilledBox);
  state.DealerX = 20;
  for (int slot = 0; slot < 2; ++slot) {
    Card& card = state.DealerHand[slot];
    card.FaceUp = kTrue;
    DrawCard(game, state.DealerX, state.DealerY, card.Rank, card.Suit, kTrue);
    state.DealerX = static_cast<std::int16_t>(state.DealerX + 20);
  }
  UpdateDealerTotal(game);
  screen.SetScreen(8, 0, 0);
  screen.CopyPage(1, 0);

  PrintAt(screen, 3, 60, "Hit");
  bool stopped = false;
  while (state.DealerTotal < 21 && !stopped) {
    // Eleven cards are all a hand can hold; the dealer stands there.
    if (state.DealerTotal <= 16 && state.DealerCount < kHandSlots) {
      DealToDealer(game, kTrue);
      UpdateDealerTotal(game);
    } else {
      stopped = true;
      PrintAt(screen, 3, 60, "Stay");
    }
    screen.Pause(1);
  }
  screen.MoveCursor(4, 60);
  screen.PrintText({PrintItem{"Score:"}, PrintItem{static_cast<long long>(state.DealerTotal)}},
                   Ending::LineEnd);
  screen.Pause(3);
}

void SettleHand(Game& game) {
  GameState& state = game.state;
  if (state.PlayerTotal == 21) {
    Win(game, Payout21(state.Bet, state.PlayerCount));
    return;
  }
  if (state.PlayerTotal > 21) {
    Lose(game);
    return;
  }
  DealerTurn(game);
  // Ties go to the dealer.
  if (state.DealerTotal > 21 || state.PlayerTotal > state.DealerTotal) {
    Win(game, state.Bet);
  } else {
    Lose(game);
  }
}

}  // namespace brax
