#pragma once

#include <cstdint>

#include "game/game.hpp"

namespace brax {

// Two cards to the player, then the dealer's hole card face down and one face up.
void DealOpeningCards(Game& game);
// The next card of the deck, face up, into the player's hand and onto the table.
void DealToPlayer(Game& game);
// The next card of the deck into the dealer's hand, face up unless face_up is kFalse.
void DealToDealer(Game& game, Flag face_up);

}  // namespace brax
