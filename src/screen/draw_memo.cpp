/*
 * Turns a draw string's recorded lines into page offsets, and finds the effect again by text and
 * starting pen. The interpreter asks Find first; after a miss it runs the string, rasterises what
 * was recorded and hands it to Keep. A small array of pointers into the map spares repeated
 * strings the map's own look-up, so the two must be emptied together.
 */
#include "screen/draw_memo.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "screen/line_walk.hpp"

namespace brax {

DrawStart DrawStart::Of(const Pen& pen, int mode) {
  DrawStart start;
  start.mode = mode;
  // The low eight bits are the fraction, left of zero too: 41088 (pixel 160) gives 128, and -1
  // (pixel -1) gives 255.
  start.fraction_x = pen.x & 255;
  start.fraction_y = pen.y & 255;
  start.colour = pen.colour;
  start.scale = pen.scale;
  start.has_angle = pen.has_angle;
  start.blind = pen.blind;
  start.no_update = pen.no_update;
  start.cos_t = pen.cos_t;
  start.sin_times_a = pen.sin_times_a;
  start.sin_over_a = pen.sin_over_a;
  return start;
}

void DrawEffect::Rasterise(int width, int height) {
  pixels.clear();
  // The box first: lines that cannot all lie on one page are only ever drawn
  // clipped, and their pixels are not kept.
  bool any = false;
  std::size_t length = 0;
  has_fill = false;
  for (const Op& op : ops) {
    has_fill = has_fill || op.fill;
    if (op.fill) continue;
    const int l = std::min(op.x1, op.x2), r = std::max(op.x1, op.x2);
    const int t = std::min(op.y1, op.y2), b = std::max(op.y1, op.y2);
    left = any ? std::min(left, l) : l;
    right = any ? std::max(right, r) : r;
    top = any ? std::min(top, t) : t;
    bottom = any ? std::max(bottom, b) : b;
    length += static_cast<std::size_t>(std::max(r - l, b - t)) + 1;
    any = true;
  }
  // A box from 0 to 319 still fits a width of 320. Otherwise right is set below left, which keeps
  // Replay off the stored pixels.
  if (!any || right - left >= width || bottom - top >= height || length > kMostPixels) {
    left = 0;
    right = -1;
    return;
  }
  pixels.reserve(length);
  for (Op& op : ops) {
    if (op.fill) continue;
    op.first = static_cast<std::uint32_t>(pixels.size());
    // Offsets count from the start's pixel and may be negative: at width 320, (-2, -1) becomes
    // -322.
    WalkLine(op.x1, op.y1, op.x2, op.y2, [&](int x, int y) { pixels.push_back(y * width + x); });
    op.count = static_cast<std::uint32_t>(pixels.size()) - op.first;
  }
}

std::size_t DrawMemo::CacheSlot(std::string_view text) {
  std::uint64_t first = 0, last = 0;
  const std::size_t n = std::min<std::size_t>(text.size(), 8);
  if (n > 0) {
    std::memcpy(&first, text.data(), n);
    std::memcpy(&last, text.data() + text.size() - n, n);
  }
  const std::uint64_t mixed =
      (first * 0x9E3779B97F4A7C15u) ^ (last * 0xC2B2AE3D27D4EB4Fu) ^ (text.size() * 0x165667B1u);
  // The shift leaves the top eight bits, 0 to 255.
  return static_cast<std::size_t>((mixed ^ (mixed >> 29)) * 0xBF58476D1CE4E5B9u >> 56) %
         kCacheSlots;
}

const DrawEffect* DrawMemo::Find(std::string_view text, const DrawStart& start) const {
  const Map::value_type*& slot = cache_[CacheSlot(text)];
  const Map::value_type* found = slot;
  if (found == nullptr || found->first != text) {
    const auto at = entries_.find(text);
    if (at == entries_.end()) return nullptr;
    found = &*at;
    slot = found;
  }
  for (const Entry& entry : found->second) {
    if (entry.start == start) return &entry.effect;
  }
  return nullptr;
}

void DrawMemo::Clear() {
  cache_.fill(nullptr);
  entries_.clear();
  kept_ = 0;
}

void DrawMemo::Keep(std::string_view text, const DrawStart& start, DrawEffect effect) {
  if (kept_ >= kLimit) return;
  auto found = entries_.find(text);
  if (found == entries_.end())
    found = entries_.emplace(std::string(text), std::vector<Entry>{}).first;
  // Growing this vector can move its effects, so a pointer from Find holds only until the next
  // Keep or Clear.
  found->second.push_back({start, std::move(effect)});
  ++kept_;
}

}  // namespace brax
