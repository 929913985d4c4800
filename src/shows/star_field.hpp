#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/game.hpp"

namespace brax {

struct Star {
  std::int16_t x = 0, y = 0;
  bool operator==(const Star&) const = default;
};

// Pixels a frame: dx is added to x, dy taken from y (a positive dy climbs).
struct StarVelocity {
  std::int16_t dx = 0, dy = 0;
};

// The four speed groups, stars numbered 1..79; they drift left at first and
// turn up and right later.
struct StarGroup {
  int first, last;
  StarVelocity start, later;
};
inline constexpr std::array<StarGroup, 4> kStarGroups{{
    {1, 19, {-4, 0}, {1, 1}},
    {20, 29, {-3, 0}, {2, 2}},
    {30, 49, {-2, 0}, {3, 4}},
    {50, 79, {-1, 0}, {4, 5}},
}};
inline constexpr int kStarCount = 79;

// One frame's move. x wraps at 320, y at 199 (remainders keep the sign of the
// dividend); a star that falls off the left or top edge comes back at 319 or
// 199.
Star StepStar(Star star, StarVelocity velocity);

struct StarField {
  std::vector<Star> stars;  // 1..79; slot 0 unused
  std::array<StarVelocity, 4> velocity{};

  void Create() { stars.assign(kStarCount + 1, Star{}); }
  void Release() { std::vector<Star>().swap(stars); }
  // The start or the later velocities of every group.
  void SetVelocities(bool later);
};

// Random places, x 1..319 then y 1..199 for each star in turn.
void PlaceStars(Game& game, StarField& field);
// Plots every star in the text colour, group by group, and moves it on.
void PlotAndMoveStars(Game& game, StarField& field);

}  // namespace brax
