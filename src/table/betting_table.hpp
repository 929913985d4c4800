#pragma once

#include <cstdint>

#include "game/game.hpp"

namespace brax {

// 5 percent of the money, rounded down, with 0.05 held in single precision
// (exactly 13421773 / 2^28): a dollar more than 5 percent for some amounts
// from 67,108,879 on.
std::int32_t MinimumBet(std::int32_t money);

// The betting table in mode 12: asks until the bet is valid, then selects
// mode 8 and leaves the bet in Bet.
void TakeBet(Game& game);

}  // namespace brax
