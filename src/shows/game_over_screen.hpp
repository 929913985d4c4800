#pragma once

#include <string>

#include "table/game.hpp"

namespace brax {

// For a player whose money ran out: the "Yousuck.grf" picture with falling
// drops until a key, the farewell lines until a fresh key, then
// "Lose Again?(y/n)". Leaves "Y" or "N" in `answer`.
void ShowGameOver(Game& game, std::string& answer);

// 12,001 words: the most of "Yousuck.grf" that is ever read.
inline constexpr std::size_t kGameOverPictureBytes = 24002;

}  // namespace brax
