#pragma once

#include "game/game.hpp"

namespace brax {

// The empty table of a new hand on the active page of mode 8: frame, panel,
// Money and Bet; sets where the first cards go.
void DrawTable(Game& game);

}  // namespace brax
