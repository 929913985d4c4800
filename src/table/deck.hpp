#pragma once

#include <cstdint>

#include "game/game.hpp"

namespace brax {

// Rebuilds and shuffles the 52 cards behind the shuffle screen, then shows
// page 0 (the table) again.
void ShuffleDeck(Game& game);

// How long the shuffle screen stays up at least: the exchanges themselves take
// no visible time on today's machines, and a notice that only flickers reads
// as a glitch.
inline constexpr float kShuffleHoldSeconds = 0.4f;

}  // namespace brax
