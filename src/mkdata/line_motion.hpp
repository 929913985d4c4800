#pragma once

#include <cstdint>
#include <vector>

namespace brax::art {

// Mode-7 pixels are taller than wide; the line art is laid out in square
// units (x in pixels, y in rows times this) so that turning lines looks right.
inline constexpr double kMode7RowHeight = 256.0 / 213.0;

struct Point {
  double x = 0, y = 0;
};

// One line in square units.
struct Segment {
  Point a, b;
};

Segment Reversed(const Segment& s);
// `s` with its ends swapped when that turns it less against `reference`.
Segment AlignedTo(const Segment& s, const Segment& reference);
// The segment of length `length` through `middle` at `angle` (radians, y down).
Segment SegmentAt(Point middle, double length, double angle);

// How a line travels from one key to the next.
struct Leg {
  bool orbit = false;  // circle about `pivot` instead of flying straight
  Point pivot;
  // About how far to turn, in turns (negative: the other way round): the
  // turn taken is the one nearest to this that ends on the next key. At 0
  // the shortest way.
  double orbit_turns = 0;  // about the pivot
  double spin_turns = 0;   // of the line about its middle
};

struct Keyframe {
  double time;  // 0..1 over the animation, in playing order
  Segment segment;
  Leg leg;  // how the line got here from the previous key
};

// One line's path through an animation: keys in rising time.
using Track = std::vector<Keyframe>;

// Where the line stands at time t: eased between the keys around t, exactly a
// key's segment at its own time.
Segment Evaluate(const Track& track, double t);

// Mode-7 pixel coordinates of a point in square units, to the nearest pixel.
std::int16_t PixelX(const Point& p);
std::int16_t PixelY(const Point& p);

}  // namespace brax::art
