#pragma once

#include <cstdint>

#include "game/game.hpp"

namespace brax {

// A whole number 1..n from the screen's generator; n below 1 is a programming
// error. Inline: a shuffle draws thousands.
inline std::int16_t RandomInt(Game& game, std::int16_t n) {
  if (n < 1) IllegalFunctionCall();
  // In double the product is exact, so the result never reaches n + 1; it is
  // at least 1, so cutting off the fraction is the floor.
  const double r = game.screen.Random();
  return static_cast<std::int16_t>(static_cast<int>(r * n + 1.0));
}

}  // namespace brax
