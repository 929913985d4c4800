/*
 * Moves a line segment between keyframes by treating it as a middle, a length and an angle.
 * Evaluate finds the two keys around a time, eases the fraction between them and hands it to
 * Between, which interpolates the three parts and rebuilds the ends through SegmentAt. PixelX and
 * PixelY then round the ends to screen pixels.
 */
#include "mkdata/line_motion.hpp"

#include <cmath>

#include "mkdata/art_math.hpp"

namespace brax::art {
namespace {

// sqrt is exactly rounded everywhere; hypot is not.
double Distance(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

Point Middle(const Segment& s) { return {(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2}; }
double Length(const Segment& s) { return Distance(s.b.x - s.a.x, s.b.y - s.a.y); }
double Angle(const Segment& s) { return Atan2(s.b.y - s.a.y, s.b.x - s.a.x); }

// The turn nearest to `turns` whole turns that is worth `difference`.
double Turn(double difference, double turns) {
  const double wanted = 2 * kPi * turns;
  // Adds the smallest correction that still ends on the target: a difference of -0.4 turns with
  // 0.5 wanted gives 0.6 turns.
  return wanted + WrapAngle(difference - wanted);
}

Segment Between(const Segment& from, const Segment& to, const Leg& leg, double s) {
  const Point m0 = Middle(from), m1 = Middle(to);
  Point m;
  // An orbit interpolates radius and angle about the pivot separately, so unequal radii make a
  // spiral.
  if (leg.orbit) {
    const double r0 = Distance(m0.x - leg.pivot.x, m0.y - leg.pivot.y);
    const double r1 = Distance(m1.x - leg.pivot.x, m1.y - leg.pivot.y);
    const double p0 = Atan2(m0.y - leg.pivot.y, m0.x - leg.pivot.x);
    const double p1 = Atan2(m1.y - leg.pivot.y, m1.x - leg.pivot.x);
    const double p = p0 + s * Turn(p1 - p0, leg.orbit_turns);
    const double r = Lerp(r0, r1, s);
    m = {leg.pivot.x + r * Cos(p), leg.pivot.y + r * Sin(p)};
  } else {
    m = {Lerp(m0.x, m1.x, s), Lerp(m0.y, m1.y, s)};
  }
  const double a0 = Angle(from);
  return SegmentAt(m, Lerp(Length(from), Length(to), s),
                   a0 + s * Turn(Angle(to) - a0, leg.spin_turns));
}

}  // namespace

Segment Reversed(const Segment& s) { return {s.b, s.a}; }

Segment AlignedTo(const Segment& s, const Segment& reference) {
  const double turn = std::fabs(WrapAngle(Angle(s) - Angle(reference)));
  // Beyond a quarter turn the swapped ends are the closer match.
  return turn > kPi / 2 ? Reversed(s) : s;
}

Segment SegmentAt(Point middle, double length, double angle) {
  const double dx = Cos(angle) * length / 2, dy = Sin(angle) * length / 2;
  return {{middle.x - dx, middle.y - dy}, {middle.x + dx, middle.y + dy}};
}

Segment Evaluate(const Track& track, double t) {
  if (t <= track.front().time) return track.front().segment;
  for (std::size_t i = 1; i < track.size(); ++i) {
    const Keyframe& to = track[i];
    if (t > to.time) continue;
    // Returns the key itself, so no rounding from the trigonometry creeps in.
    if (t == to.time) return to.segment;
    const Keyframe& from = track[i - 1];
    // Easing restarts on each leg, and the leg is the one stored with the key being approached.
    const double s = Ease((t - from.time) / (to.time - from.time));
    return Between(from.segment, to.segment, to.leg, s);
  }
  return track.back().segment;
}

// Floor after adding a half rounds halves upwards for negative coordinates too: -2.5 becomes -2.
std::int16_t PixelX(const Point& p) { return static_cast<std::int16_t>(std::floor(p.x + 0.5)); }

std::int16_t PixelY(const Point& p) {
  return static_cast<std::int16_t>(std::floor(p.y / kMode7RowHeight + 0.5));
}

}  // namespace brax::art
