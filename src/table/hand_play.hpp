#pragma once

#include "game/game.hpp"

namespace brax {

// One hand from the bet to the settlement. Returns with Money changed, or with
// SaveRequested set and Money as it was when the player saved with Esc.
void PlayHand(Game& game);

// One key, upper-cased (a to z only), without echo; Q ends the program at once.
char ReadPlayKey(Game& game);

}  // namespace brax
