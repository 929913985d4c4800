/*
 * Turns polygon letters into line segments: one per edge for the outline, and parallel strokes
 * clipped to the inside for the hatching. The hatch search tries tilts and line counts, clipping
 * afresh for each pair, until the pieces number exactly what was asked. Nothing is kept between
 * calls.
 */
#include "mkdata/letter_lines.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "mkdata/art_math.hpp"

namespace brax::art {
namespace {

constexpr double kInset = 1.0;     // hatches stop short of the outline
constexpr double kShortest = 4.0;  // shorter pieces would read as specks

double Dot(Point p, Point q) { return p.x * q.x + p.y * q.y; }

// The hatch pieces of `lines` lines spread evenly across the contours.
std::vector<Segment> Hatch(const std::vector<Contour>& contours, int lines, double angle) {
  const Point d{Cos(angle), Sin(angle)}, n{-d.y, d.x};
  double low = 1e30, high = -1e30;
  for (const Contour& c : contours) {
    for (const Point& p : c) {
      low = std::min(low, Dot(n, p));
      high = std::max(high, Dot(n, p));
    }
  }
  std::vector<Segment> out;
  for (int k = 0; k < lines; ++k) {
    // The half step keeps lines off the extremes: between 0 and 10, two lines lie at 2.5 and 7.5.
    const double offset = low + (high - low) * (k + 0.5) / lines;
    std::vector<double> cuts;
    for (const Contour& c : contours) {
      for (std::size_t i = 0; i < c.size(); ++i) {
        const Point a = c[i], b = c[(i + 1) % c.size()];
        const double da = Dot(n, a) - offset, db = Dot(n, b) - offset;
        // A corner exactly on the line counts as the non-negative side, so each closed contour
        // gives an even number of cuts, and da - db below cannot be zero.
        if ((da < 0) == (db < 0)) continue;
        const double ta = Dot(d, a), tb = Dot(d, b);
        cuts.push_back(ta + (tb - ta) * da / (da - db));
      }
    }
    std::sort(cuts.begin(), cuts.end());
    // Sorted cuts pair up as enter and leave, so a hole splits the line around it.
    for (std::size_t i = 0; i + 1 < cuts.size(); i += 2) {
      const double u0 = cuts[i] + kInset, u1 = cuts[i + 1] - kInset;
      if (u1 - u0 < kShortest) continue;
      const Point base{n.x * offset, n.y * offset};
      out.push_back(
          {{base.x + d.x * u0, base.y + d.y * u0}, {base.x + d.x * u1, base.y + d.y * u1}});
    }
  }
  return out;
}

}  // namespace

std::vector<Segment> OutlineLines(const std::vector<Contour>& contours) {
  std::vector<Segment> out;
  for (const Contour& c : contours) {
    for (std::size_t i = 0; i < c.size(); ++i) out.push_back({c[i], c[(i + 1) % c.size()]});
  }
  return out;
}

std::vector<Segment> HatchLines(const std::vector<Contour>& contours, int count, double angle) {
  // Near angles first, so the hatching keeps the direction asked for.
  for (int step = 0; step <= 40; ++step) {
    // Steps 0, 1, 2, 3, 4 give 0, 1, -1, 2, -2 half degrees, reaching 10 degrees either way by
    // step 40.
    const int half_degrees = (step % 2 ? 1 : -1) * ((step + 1) / 2);
    const double tilt = half_degrees * (kPi / 360);
    for (int lines = 1; lines <= count; ++lines) {
      std::vector<Segment> pieces = Hatch(contours, lines, angle + tilt);
      if (static_cast<int>(pieces.size()) == count) return pieces;
      if (static_cast<int>(pieces.size()) > count) break;
    }
  }
  // Also reached when count is below 1, since the inner loop then never runs.
  throw std::logic_error("no hatching gives the line count");
}

Point Centre(const std::vector<Contour>& contours) {
  double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
  for (const Contour& c : contours) {
    for (const Point& p : c) {
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
  }
  return {(x0 + x1) / 2, (y0 + y1) / 2};
}

}  // namespace brax::art
