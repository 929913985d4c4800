/*
 * Totals both hands, reading just the slots below each count, as later ones may still hold cards
 * from an earlier hand.
 */
#include "table/hand_value.hpp"

namespace brax {

std::int16_t HandValue(std::span<const Card> cards) {
  int total = 0, aces = 0;
  for (const Card& card : cards) {
    if (card.Rank == 1) {
      ++aces;
    } else {
      total += card.Rank > 10 ? 10 : card.Rank;
    }
  }
  // The limit leaves one point for each other ace. With a 9 and two aces, 9 + 11 = 20 fits under
  // 22 - 2, then the second ace adds 1 for 21.
  for (int i = 0; i < aces; ++i) total += total + 11 <= 22 - aces ? 11 : 1;
  return static_cast<std::int16_t>(total);
}

void UpdatePlayerTotal(Game& game) {
  GameState& state = game.state;
  state.PlayerTotal = HandValue(std::span<const Card>(state.PlayerHand.data(), state.PlayerCount));
  game.screen.MoveCursor(18, 60);
  game.screen.PrintText({PrintItem{"Score:"}, PrintItem{static_cast<long long>(state.PlayerTotal)}},
                        Ending::LineEnd);
}

void UpdateDealerTotal(Game& game) {
  GameState& state = game.state;
  state.DealerTotal = HandValue(std::span<const Card>(state.DealerHand.data(), state.DealerCount));
}

}  // namespace brax
