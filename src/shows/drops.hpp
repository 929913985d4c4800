#pragma once

#include <array>
#include <cstdint>

#include "game/game.hpp"

namespace brax {

// The game-over screen's falling drops.

struct PathPoint {
  int x = 0, y = 0;
  bool operator==(const PathPoint&) const = default;
};

// Start point k (0..24) on the line from (101, 130) towards (530, 90).
PathPoint DropPathPoint(int k);
inline constexpr int kPathPoints = 25;
inline constexpr int kDrops = 6;
// Bytes of the drop image's buffer (116 words; the 11 x 21 image needs fewer).
inline constexpr std::size_t kDropImageBytes = 232;
// A drop starts again once its top passes this row.
inline constexpr float kDropFloor = 450.0f;

struct Drop {
  float x = 0, y = 0;            // top-left corner of its image
  float last_x = 0, last_y = 0;  // where it was last drawn
  float vy = 0, ay = 0;          // pixels a frame, and a frame per frame
  int point = 0;                 // the path point it started from
};

struct DropField {
  std::array<PathPoint, kPathPoints> path{};
  std::array<Flag, kPathPoints> taken{};  // set while a drop holds the point
  std::array<Drop, kDrops + 1> drops{};   // 1..6; slot 0 unused
  ImageBuffer image;

  DropField();
};

// Draws the drop (pointed top, round bottom) at the top-left corner of the
// page in attribute 5 while that is black, grabs it and clears the corner.
void MakeDropImage(Game& game, DropField& field);
// From a random free path point, drawn there with exclusive-or.
void SpawnDrop(Game& game, DropField& field, int b);
// One frame of one drop: erase, draw at the new place, fall; past the floor it
// is erased and spawned again.
void MoveDrop(Game& game, DropField& field, int b);

}  // namespace brax
