/*
 * Bounds how many sprites are kept, and empties them together with the draw memo on every switch.
 */
#include "screen/draw_cache.hpp"

#include <utility>

namespace brax {

void DrawCache::SetEnabled(bool on) {
  enabled_ = on;
  memo_.Clear();
  sprites_.clear();
}

void DrawCache::Keep(std::size_t key, Sprite sprite) {
  if (!enabled_ || key >= kKeys) return;
  if (key >= sprites_.size()) sprites_.resize(key + 1);
  std::vector<Sprite>& kept = sprites_[key];
  // A fifth sprite for a key is dropped; the first four stay.
  if (kept.size() < kSpritesPerKey) kept.push_back(std::move(sprite));
}

}  // namespace brax
