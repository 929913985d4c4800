#pragma once

#include <cstdint>
#include <vector>

#include "game/game.hpp"

namespace brax {

// A burst spoke's direction, dx in [0, 1.6) and dy in [0, 1).
struct SpokeDirection {
  float dx = 0, dy = 0;
};

struct SpokeEnd {
  std::int16_t x = 0, y = 0;
  bool operator==(const SpokeEnd&) const = default;
};

inline constexpr int kSpokes = 140;
inline constexpr int kSpokeBlocks = 21;  // p = 0, 40, ..., 800

// Directions 1..140 (slot 0 unused): dx, then dy, for each in turn.
void DrawSpokeDirections(Game& game, std::vector<SpokeDirection>& directions);

// One block of 140 end points per burst frame, p = 0, 40, ..., 800: the block
// for p spreads over (160 - 0.8p, 100 - 0.5p) to (160 + 0.8p, 100 + 0.5p), so
// the first block is the centre 140 times. Computed once so that a burst frame
// only draws from the table.
std::vector<SpokeEnd> BuildSpokeTable(const std::vector<SpokeDirection>& directions);

}  // namespace brax
