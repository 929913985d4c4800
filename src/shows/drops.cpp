/*
 * Drops fall from random points on a slanting line and start again below the floor. They are drawn
 * with exclusive-or, so a second paste at the same place erases a drop and restores what was under
 * it. MakeDropImage has to fill the image before the first SpawnDrop, and each drop must be
 * spawned before MoveDrop handles it.
 */
#include "shows/drops.hpp"

#include <cmath>

#include "game/random_int.hpp"

namespace brax {
namespace {

constexpr int kDropAttribute = 5;

// Pixel positions are the nearest whole pixel, halves to even.
int Pixel(float value) { return static_cast<int>(std::nearbyint(value)); }

// Drawing and erasing share this rounding; if they differed by a pixel, the erase would leave
// marks.
void PasteDrop(Game& game, const DropField& field, float x, float y) {
  game.screen.PasteImage(Pixel(x), Pixel(y), field.image, PasteRule::Xor);
}

}  // namespace

PathPoint DropPathPoint(int k) {
  // Dividing by 25 while k stops at 24 keeps the last point short of the line's end: k = 24 gives
  // (513, 92).
  return PathPoint{static_cast<int>(std::lround(101.0 + 429.0 * k / 25.0)),
                   static_cast<int>(std::lround(130.0 - 40.0 * k / 25.0))};
}

DropField::DropField() : image(kDropImageBytes, 0) {
  for (int k = 0; k < kPathPoints; ++k) path[k] = DropPathPoint(k);
}

void MakeDropImage(Game& game, DropField& field) {
  ScreenOps& screen = game.screen;
  screen.SetPaletteEntry(kDropAttribute, 0);
  screen.DrawCircle(5, 15, 5, kDropAttribute);
  screen.FloodFill(5, 15, kDropAttribute, kDropAttribute);
  screen.DrawLine(0, 15, 5, 0, kDropAttribute);
  screen.DrawLine(10, 15, 5, 0, kDropAttribute);
  // This fill starts above the circle, whose top is at row 10, in the space closed by the two
  // sides.
  screen.FloodFill(5, 4, kDropAttribute, kDropAttribute);
  screen.GrabImage(0, 0, 10, 20, field.image);
  screen.DrawLine(0, 0, 10, 20, 0, LineKind::FilledBox);
  screen.SetPaletteEntry(kDropAttribute, 30);
}

void SpawnDrop(Game& game, DropField& field, int b) {
  int i = 0;
  // At most six of the 25 points are held at once, so a free one turns up.
  do {
    i = RandomInt(game, kPathPoints) - 1;
  } while (field.taken[i] != kFalse);
  field.taken[i] = kTrue;
  Drop& drop = field.drops[b];
  drop.point = i;
  drop.x = static_cast<float>(field.path[i].x);
  drop.y = static_cast<float>(field.path[i].y);
  drop.last_x = drop.x;
  drop.last_y = drop.y;
  drop.vy = 0;
  PasteDrop(game, field, drop.x, drop.y);
  // 0.09, 0.10, ..., 0.99 pixels a frame per frame.
  do {
    drop.ay = std::floor(game.screen.Random() * 100.0f) / 100.0f;
  } while (drop.ay < 0.09f);
}

void MoveDrop(Game& game, DropField& field, int b) {
  Drop& drop = field.drops[b];
  // The order gives the fall: with ay = 0.5 from y = 130, successive frames draw at 130, 130,
  // 130.5 and 131.5.
  PasteDrop(game, field, drop.last_x, drop.last_y);
  PasteDrop(game, field, drop.x, drop.y);
  drop.last_x = drop.x;
  drop.last_y = drop.y;
  drop.y += drop.vy;
  drop.vy += drop.ay;
  if (drop.y > kDropFloor) {
    // The new y has not been drawn yet, so the drop is erased at last_y, where it was just pasted.
    PasteDrop(game, field, drop.last_x, drop.last_y);
    field.taken[drop.point] = kFalse;
    SpawnDrop(game, field, b);
  }
}

}  // namespace brax
