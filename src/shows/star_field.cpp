/*
 * Scatters the stars and moves them a frame at a time, each group at its own velocity. Create must
 * come before PlaceStars, which indexes the vector, and until SetVelocities is called the
 * velocities are zero.
 */
#include "shows/star_field.hpp"

namespace brax {

Star StepStar(Star star, StarVelocity velocity) {
  // From x = 318 a dx of 4 gives 322 % 320 = 2; from x = 2 a dx of -4 gives -2, which becomes 319.
  int x = (star.x + velocity.dx) % 320;
  if (x < 0) x = 319;
  int y = (star.y - velocity.dy) % 199;
  if (y < 0) y = 199;
  return Star{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

void StarField::SetVelocities(bool later) {
  for (std::size_t g = 0; g < kStarGroups.size(); ++g) {
    velocity[g] = later ? kStarGroups[g].later : kStarGroups[g].start;
  }
}

void PlaceStars(Game& game, StarField& field) {
  for (int i = 1; i <= kStarCount; ++i) {
    field.stars[i].x = static_cast<std::int16_t>(game.screen.Random() * 319 + 1);
    field.stars[i].y = static_cast<std::int16_t>(game.screen.Random() * 199 + 1);
  }
}

void PlotAndMoveStars(Game& game, StarField& field) {
  for (std::size_t g = 0; g < kStarGroups.size(); ++g) {
    for (int i = kStarGroups[g].first; i <= kStarGroups[g].last; ++i) {
      Star& star = field.stars[i];
      game.screen.PlotPixel(star.x, star.y);
      star = StepStar(star, field.velocity[g]);
    }
  }
}

}  // namespace brax
