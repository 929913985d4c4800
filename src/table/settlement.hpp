#pragma once

#include <cstdint>

#include "game/game.hpp"

namespace brax {

// What a player's 21 of `cards` cards adds to Money: one and a half times the
// bet (rounded down) with two cards, twice with three to five, three times
// with six or more.
double Payout21(float bet, int cards);

// The dealer's play: the hole card is turned, then the dealer draws on 16 or
// less (never past eleven cards) and shows the total.
void DealerTurn(Game& game);

// The end of a hand the player stayed on or reached 21 or more with: the
// taunt, and Money won or lost.
void SettleHand(Game& game);

}  // namespace brax
