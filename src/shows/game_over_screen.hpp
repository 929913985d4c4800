#pragma once

#include "game/game.hpp"

namespace brax {

// For a player whose money ran out: the "Yousuck.grf" picture with falling
// drops until a key, the farewell lines until a fresh key, then
// "Lose Again?(y/n)". Leaves "Y" or "N" in Answer.
void ShowGameOver(Game& game);

}  // namespace brax
