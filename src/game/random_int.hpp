#pragma once

#include <cstdint>

#include "game/game.hpp"

namespace brax {

// A whole number 1..n from the screen's generator; n below 1 is a programming error.
std::int16_t RandomInt(Game& game, std::int16_t n);

}  // namespace brax
