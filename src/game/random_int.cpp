#include "game/random_int.hpp"

#include <cmath>

namespace brax {

std::int16_t RandomInt(Game& game, std::int16_t n) {
  if (n < 1) IllegalFunctionCall();
  // In double the product is exact, so the result never reaches n + 1.
  const double r = game.screen.Random();
  return static_cast<std::int16_t>(std::floor(r * n + 1.0));
}

}  // namespace brax
