#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/game.hpp"

namespace brax {

struct Spark {
  std::int16_t x = 0, y = 0, vx = 0, vy = 0;
};

// Sparks first..last are drawn and moved only in frames from..to of the spark
// phase (t = 1..160). The first group is drawn before the Z lines, the others
// after them, in this order.
struct SparkGroup {
  int first, last, from, to;
};
inline constexpr std::array<SparkGroup, 5> kSparkGroups{{
    {0, 30, 1, 160},
    {31, 50, 21, 40},
    {51, 70, 31, 59},
    {141, 160, 41, 160},
    {71, 140, 91, 160},
}};
inline constexpr int kSparkCount = 161;
inline constexpr int kSparkFrames = 160;

constexpr bool SparkGroupLive(const SparkGroup& group, int t) {
  return t >= group.from && t <= group.to;
}

// Every spark at the centre with a random velocity: for vx a draw for the sign
// (negative above one half), then one for the size 1..12; then vy the same way.
void PlaceSparks(Game& game, std::vector<Spark>& sparks);
// Plots each spark of the group in yellow and moves it one step.
void StepSparks(Game& game, std::vector<Spark>& sparks, const SparkGroup& group);

}  // namespace brax
