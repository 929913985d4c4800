#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "screen/pen.hpp"

namespace brax {

// What one draw string did from one pen, as lines and fills placed relative to
// the pixel the pen started on. A string draws the same wherever the pen
// starts with the same fraction of a pixel, so the game's card marks and
// titles are worked out once and then only drawn.
struct DrawEffect {
  // What a fill painted: the runs it painted and, around them with a margin
  // of one pixel, the box as it was before. A fill from the same point into a
  // box that holds the same pixels paints the same runs, since whatever
  // stopped it lies in the margin.
  struct FillOutcome {
    int left = 0, top = 0, width = 0, height = 0;  // the box, from the fill's point
    std::vector<std::uint8_t> before;              // its pixels, row by row
    struct Run {
      int row, left, right;  // in the box
    };
    std::vector<Run> runs;
    bool Kept() const { return width > 0; }
  };
  struct Op {
    bool fill = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a line's end points; a fill's point is x1, y1
    int colour = 0;                      // a line's colour, a fill's paint
    int border = 0;
    bool on_screen = false;  // the fill's point lay on the page, so it ran and set the colour
    std::uint32_t first = 0, count = 0;  // a line's pixels in `pixels`
    FillOutcome outcome;                 // a fill's, when its box lay on the page
  };
  std::vector<Op> ops;
  // The lines' pixels as offsets on a page of the mode's width, and the box
  // they lie in: a start that keeps the box on the page writes them straight.
  // Lines too long or too many for that are drawn one by one, clipped.
  std::vector<std::int32_t> pixels;
  int left = 0, right = -1, top = 0, bottom = -1;
  bool has_fill = false;  // any op a fill, for a replay to look at
  // How far from the start the pen was driven (1/256 pixel): the pen stops at
  // the edge of its range, and a start that would reach it draws otherwise.
  std::int64_t low_x = 0, high_x = 0, low_y = 0, high_y = 0;
  std::int64_t end_x = 0, end_y = 0;  // where the pen ended, from the start
  Pen end_pen;                        // the rest of the pen at the end
  // The string ended with a blind absolute move: end_x, end_y are where the
  // pen ended, wherever it started.
  bool absolute = false;
  bool valid = true;  // false: the pen's edge, or drawing after an absolute move

  // Works out `pixels` and the box from the lines, as the line drawing walks
  // them; an empty box when they cannot all lie on a page of this size.
  void Rasterise(int width, int height);
  static constexpr std::size_t kMostPixels = 1 << 15;
};

// The pen and mode a draw string starts from, apart from the whole pixel.
struct DrawStart {
  int mode = 0;
  std::int32_t fraction_x = 0, fraction_y = 0;
  int colour = 0, scale = 0;
  bool has_angle = false, blind = false, no_update = false;
  float cos_t = 0, sin_times_a = 0, sin_over_a = 0;
  bool operator==(const DrawStart&) const = default;

  static DrawStart Of(const Pen& pen, int mode);
};

// Effects by draw string and start. Bounded: past the limit strings are only
// worked out, never kept.
class DrawMemo {
 public:
  DrawMemo() = default;
  // The cache points into the map; a screen has one memo and is never copied.
  DrawMemo(const DrawMemo&) = delete;
  DrawMemo& operator=(const DrawMemo&) = delete;
  const DrawEffect* Find(std::string_view text, const DrawStart& start) const;
  void Keep(std::string_view text, const DrawStart& start, DrawEffect effect);
  std::size_t size() const { return kept_; }
  void Clear();

  static constexpr std::size_t kLimit = 2048;

  // The slot of the look-up cache a text goes to: from its length and its
  // first and last eight bytes, so that it costs the same for any length.
  // Texts that share a slot only take turns in it.
  static std::size_t CacheSlot(std::string_view text);
  static constexpr std::size_t kCacheSlots = 256;

 private:
  struct Entry {
    DrawStart start;
    DrawEffect effect;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  using Map = std::unordered_map<std::string, std::vector<Entry>, Hash, std::equal_to<>>;
  // The strings the game draws again and again are found here first: a slot
  // names a kept string, and its text is compared before it is taken. The
  // map's nodes stay where they are as it grows.
  mutable std::array<const Map::value_type*, kCacheSlots> cache_{};
  Map entries_;
  std::size_t kept_ = 0;
};

}  // namespace brax
