/*
 * Draws one random direction per spoke and turns them into end points for every size of the burst.
 * All blocks share the directions, so a spoke keeps its line, apart from rounding, as it grows and
 * shrinks.
 */
#include "shows/spokes.hpp"

#include <cmath>

namespace brax {

void DrawSpokeDirections(Game& game, std::vector<SpokeDirection>& directions) {
  for (int e = 1; e <= kSpokes; ++e) {
    directions[e].dx = game.screen.Random() * 1.6f;
    directions[e].dy = game.screen.Random();
  }
}

std::vector<SpokeEnd> BuildSpokeTable(const std::vector<SpokeDirection>& directions) {
  std::vector<SpokeEnd> table(static_cast<std::size_t>(kSpokeBlocks) * kSpokes);
  std::size_t g = 0;
  for (int p = 0; p <= 800; p += 40) {
    // Subtracting a and b centres the spread: p = 40 gives b = 32, so dx = 1 puts x at 40 - 32 +
    // 160 = 168.
    const int a = p / 2;
    const int b = 4 * p / 5;
    for (int e = 1; e <= kSpokes; ++e) {
      // Single precision and rounding to even, as the rest of the game's arithmetic.
      const float x = static_cast<float>(p) * directions[e].dx - static_cast<float>(b) + 160.0f;
      const float y = static_cast<float>(p) * directions[e].dy - static_cast<float>(a) + 100.0f;
      table[g].x = static_cast<std::int16_t>(std::nearbyint(x));
      table[g].y = static_cast<std::int16_t>(std::nearbyint(y));
      ++g;
    }
  }
  return table;
}

}  // namespace brax
