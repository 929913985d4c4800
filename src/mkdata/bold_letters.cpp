/*
 * Builds text from thick pen strokes and tells whether a point falls on them. Strokes are stored
 * as centre lines: Letter gives one character's at full width, and LayOut squeezes and shifts them
 * into one Lettering. Half the weight is added only when Inside tests a point, so squeezing moves
 * strokes together without thinning them. CondenseToFit finds the squeeze by laying the text out
 * twice.
 */
#include "mkdata/bold_letters.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "mkdata/art_math.hpp"

namespace brax::art {
namespace {

// With r = 0.13, centre lines at 0.13 and 0.87 put the ink's edges on 0 and 1.
constexpr double r = kStroke / 2;
constexpr double kTop = r, kBottom = 1 - r;

// The width reaches the ink's right edge before squeezing: a last stroke centred at 0.73 gives
// 0.73 + 0.13 = 0.86.
struct Glyph {
  double width = 0;
  std::vector<Stroke> strokes;
};

Stroke Bar(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y1}, true}; }
Stroke Pen(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y1}, false}; }

// A diagonal through two points, running on past both so that the cap line
// and the baseline cut its ends flat.
Stroke Slant(double x0, double y0, double x1, double y1) {
  // Each end runs on by half the length: (0.13, 1) to (0.43, 0) becomes (-0.02, 1.5) to (0.58,
  // -0.5). Inside then drops whatever lies outside 0..1 in y.
  const double dx = x1 - x0, dy = y1 - y0;
  return Pen(x0 - dx * 0.5, y0 - dy * 0.5, x1 + dx * 0.5, y1 + dy * 0.5);
}

// A diagonal that runs on past its second end only.
Stroke SlantOn(double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0, dy = y1 - y0;
  return Pen(x0, y0, x1 + dx * 0.5, y1 + dy * 0.5);
}

// Part of an ellipse from angle t0 to t1 (degrees; 0 is right, 90 down).
void Arc(std::vector<Stroke>& out, Point c, double rx, double ry, double t0, double t1) {
  // The chords' round ends close the joints between them; a full turn bends 15 degrees per chord.
  // With t1 below t0 the arc runs the other way round.
  const int steps = 24;
  Point last{c.x + rx * Cos(t0 * kPi / 180), c.y + ry * Sin(t0 * kPi / 180)};
  for (int i = 1; i <= steps; ++i) {
    const double t = (t0 + (t1 - t0) * i / steps) * kPi / 180;
    const Point next{c.x + rx * Cos(t), c.y + ry * Sin(t)};
    out.push_back({last, next, false});
    last = next;
  }
}

Glyph Letter(char c) {
  Glyph g;
  auto& s = g.strokes;
  switch (c) {
    case 'A':
      g.width = 0.86;
      s = {Slant(0.13, 1, 0.43, 0), Slant(0.43, 0, 0.73, 1), Bar(0.3, 0.68, 0.56, 0.68)};
      break;
    case 'C':
      g.width = 0.84;
      // Runs from upper right over the top and left side to lower right (-318 is 42), leaving 84
      // degrees open.
      Arc(s, {0.43, 0.5}, 0.3, 0.37, -42, -318);
      break;
    case 'D':
      g.width = 0.84;
      s = {Bar(r, kTop, r, kBottom), Bar(r, kTop, 0.38, kTop), Bar(r, kBottom, 0.38, kBottom)};
      Arc(s, {0.38, 0.5}, 0.33, 0.37, -90, 90);
      break;
    case 'E':
      g.width = 0.7;
      s = {Bar(r, kTop, r, kBottom), Bar(r, kTop, 0.57, kTop), Bar(r, 0.5, 0.5, 0.5),
           Bar(r, kBottom, 0.57, kBottom)};
      break;
    case 'G':
      g.width = 0.86;
      Arc(s, {0.43, 0.5}, 0.3, 0.37, -38, -360);
      s.push_back(Bar(0.73, 0.56, 0.73, kBottom));
      s.push_back(Bar(0.5, 0.56, 0.73, 0.56));
      break;
    case 'I':
      g.width = kStroke;
      s = {Bar(r, kTop, r, kBottom)};
      break;
    case 'K':
      g.width = 0.82;
      s = {Bar(r, kTop, r, kBottom), SlantOn(0.2, 0.64, 0.69, 0), SlantOn(0.36, 0.45, 0.69, 1)};
      break;
    case 'L':
      g.width = 0.68;
      s = {Bar(r, kTop, r, kBottom), Bar(r, kBottom, 0.55, kBottom)};
      break;
    case 'N':
      g.width = 0.86;
      s = {Bar(r, kTop, r, kBottom), Bar(0.73, kTop, 0.73, kBottom), Pen(r, kTop, 0.73, kBottom)};
      break;
    case 'O':
      g.width = 0.86;
      Arc(s, {0.43, 0.5}, 0.3, 0.37, 0, 360);
      break;
    case 'R':
      g.width = 0.82;
      s = {Bar(r, kTop, r, kBottom), Bar(r, kTop, 0.46, kTop), Bar(r, 0.49, 0.46, 0.49),
           SlantOn(0.42, 0.49, 0.69, 1)};
      Arc(s, {0.46, 0.31}, 0.2, 0.18, -90, 90);
      break;
    case 'S':
      g.width = 0.8;
      Arc(s, {0.4, 0.3}, 0.27, 0.17, -22, -270);
      Arc(s, {0.4, 0.685}, 0.27, 0.185, -90, 158);
      break;
    case 'T':
      g.width = 0.8;
      s = {Bar(r, kTop, 0.67, kTop), Bar(0.4, kTop, 0.4, kBottom)};
      break;
    case 'U':
      g.width = 0.86;
      s = {Bar(r, kTop, r, 0.5), Bar(0.73, kTop, 0.73, 0.5)};
      Arc(s, {0.43, 0.5}, 0.3, 0.37, 180, 0);
      break;
    case 'W':
      g.width = 1.04;
      s = {Slant(0.13, 0, 0.33, 1), Slant(0.33, 1, 0.52, 0.28), Slant(0.52, 0.28, 0.71, 1),
           Slant(0.71, 1, 0.91, 0)};
      break;
    case 'Y':
      g.width = 0.86;
      s = {SlantOn(0.43, 0.52, 0.13, 0), SlantOn(0.43, 0.52, 0.73, 0),
           Bar(0.43, 0.52, 0.43, kBottom)};
      break;
    default:
      throw std::invalid_argument(std::string("no bold letter for '") + c + "'");
  }
  return g;
}

bool OnStroke(const Stroke& s, Point p, double half) {
  const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  // A stroke of no length takes the direction (1, 0), which avoids dividing by zero.
  const double ux = length > 0 ? dx / length : 1, uy = length > 0 ? dy / length : 0;
  const double along = (p.x - s.a.x) * ux + (p.y - s.a.y) * uy;
  const double across = (p.y - s.a.y) * ux - (p.x - s.a.x) * uy;
  if (s.square) return along >= -half && along <= length + half && std::fabs(across) <= half;
  // Round ends: clamping finds the centre line's nearest point, whose squared distance decides.
  const double t = along < 0 ? 0 : (along > length ? length : along);
  const double ex = p.x - (s.a.x + ux * t), ey = p.y - (s.a.y + uy * t);
  return ex * ex + ey * ey <= half * half;
}

}  // namespace

Lettering LayOut(std::string_view text, double condense, double gap, double blank) {
  Lettering out;
  double x = 0;
  bool first = true;
  for (const char c : text) {
    if (c == ' ') {
      // A blank adds no gap itself but the next letter still does, so words stand blank + gap
      // apart.
      x += blank;
      continue;
    }
    if (!first) x += gap;
    first = false;
    const Glyph g = Letter(c);
    // Scaling about r keeps the left stroke in place. At condense 0.5 a U's right stroke moves
    // from 0.73 to 0.43, and x advances by 0.26 + 0.6 * 0.5 = 0.56, its new right edge.
    auto place = [&](Point p) { return Point{x + r + (p.x - r) * condense, p.y}; };
    for (const Stroke& s : g.strokes) out.strokes.push_back({place(s.a), place(s.b), s.square});
    x += kStroke + (g.width - kStroke) * condense;
  }
  out.width = x;
  return out;
}

double CondenseToFit(std::string_view text, double gap, double blank, double width) {
  // The width grows in step with the squeeze.
  const double w0 = LayOut(text, 0, gap, blank).width, w1 = LayOut(text, 1, gap, blank).width;
  // Solves w0 + c * (w1 - w0) = width: a U to fit 0.56 gives (0.56 - 0.26) / 0.6 = 0.5. The text
  // needs a letter wider than kStroke, or w1 equals w0.
  const double c = (width - w0) / (w1 - w0);
  return c < 1 ? c : 1;
}

bool Inside(const Lettering& lettering, Point p) {
  if (p.y < 0 || p.y > 1) return false;
  for (const Stroke& s : lettering.strokes) {
    if (OnStroke(s, p, lettering.weight / 2)) return true;
  }
  return false;
}

}  // namespace brax::art
