#pragma once

#include <cstdint>
#include <span>

#include "game/game.hpp"

namespace brax {

// The best blackjack value of the cards: at most one ace counts 11, and only
// when the hand then stays at 21 or below.
std::int16_t HandValue(std::span<const Card> cards);

// Recomputes PlayerTotal and shows it in the panel.
void UpdatePlayerTotal(Game& game);
// Recomputes DealerTotal; shows nothing.
void UpdateDealerTotal(Game& game);

}  // namespace brax
