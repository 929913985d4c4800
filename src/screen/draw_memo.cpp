#include "screen/draw_memo.hpp"

#include <utility>

namespace brax {

DrawStart DrawStart::Of(const Pen& pen, int mode) {
  DrawStart start;
  start.mode = mode;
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

const DrawEffect* DrawMemo::Find(std::string_view text, const DrawStart& start) const {
  const auto found = entries_.find(text);
  if (found == entries_.end()) return nullptr;
  for (const Entry& entry : found->second) {
    if (entry.start == start) return &entry.effect;
  }
  return nullptr;
}

void DrawMemo::Keep(std::string_view text, const DrawStart& start, DrawEffect effect) {
  if (kept_ >= kLimit) return;
  auto found = entries_.find(text);
  if (found == entries_.end())
    found = entries_.emplace(std::string(text), std::vector<Entry>{}).first;
  found->second.push_back({start, std::move(effect)});
  ++kept_;
}

}  // namespace brax
