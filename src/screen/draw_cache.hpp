#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "screen/draw_memo.hpp"
#include "screen/pen.hpp"

namespace brax {

// One row of a sprite: columns left..right of row dy, all from its point.
struct SpriteRun {
  int dy, left, right;
};

// What a drawing left on the page, grabbed to be blitted elsewhere in place
// of drawing it again. It stands in for the drawing only if the drawing
// writes every pixel of its runs, whatever lay under them, and nothing
// outside them; the caller, who knows the drawing, vouches for that.
struct Sprite {
  int mode = 0;
  DrawStart start;  // the pen the drawing began with
  std::vector<SpriteRun> runs;
  int top = 0, bottom = 0, left = 0, right = 0;  // the box round the runs
  std::vector<std::uint8_t> pixels;              // the runs' pixels, one run after another
  Pen pen;                                       // the pen it left, its position from the point
};

// Every cache of the screen layer: the draw memo (draw strings worked out
// once and replayed) and the sprites that stand in for pictures drawn the
// same way again and again (the table's cards), under keys their drawer
// chooses. None of them changes a pixel: switched off, nothing is kept or
// found, every draw string is interpreted and every picture drawn afresh,
// and the game must look and run the same.
class DrawCache {
 public:
  DrawCache() = default;
  // The memo's look-up points into its own map.
  DrawCache(const DrawCache&) = delete;
  DrawCache& operator=(const DrawCache&) = delete;

  bool enabled() const { return enabled_; }
  // Either way, what was kept is forgotten: a cache switched on again starts
  // empty.
  void SetEnabled(bool on);

  DrawMemo& memo() { return memo_; }
  const DrawMemo& memo() const { return memo_; }

  // The sprites kept under `key`, oldest first; none with the cache off.
  std::span<const Sprite> Sprites(std::size_t key) const {
    if (key >= sprites_.size()) return {};
    return sprites_[key];
  }
  // Bounded: a few starts a key (the table deals from the pen a card or a
  // fresh screen left), and only so many keys.
  void Keep(std::size_t key, Sprite sprite);
  static constexpr std::size_t kSpritesPerKey = 4;
  static constexpr std::size_t kKeys = 256;

 private:
  bool enabled_ = true;
  DrawMemo memo_;
  std::vector<std::vector<Sprite>> sprites_;
};

}  // namespace brax
