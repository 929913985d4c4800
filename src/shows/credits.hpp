#pragma once

#include "game/game.hpp"

namespace brax {

// The credits over the last picture of the K animation, for a little over ten
// seconds or until the key watch (still ticking from the K animation) reads a
// key. Returns with the tick off.
void ShowCredits(Game& game);

inline constexpr float kCreditsSeconds = 10.0f;

}  // namespace brax
