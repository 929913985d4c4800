#pragma once

#include <string>

#include "table/game.hpp"

namespace brax {

// One hand from the bet to the settlement. Returns with Money changed, or with
// SaveRequested -1 and Money as it was when the player saved with Esc.
void PlayHand(Game& game);

// One key, upper-cased (a to z only), without echo; Q ends the program at once.
std::string ReadPlayKey(Game& game);

}  // namespace brax
