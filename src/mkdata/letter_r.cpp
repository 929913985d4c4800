// The R: takes over the Z's 30 lines where they rest, lets them come loose
// into a turning wheel and builds an outlined, hatched R in the same place.
// Line 30 is stored but never drawn; it repeats line 29.

#include "mkdata/art_math.hpp"
#include "mkdata/data_files.hpp"
#include "mkdata/letter_lines.hpp"
#include "mkdata/line_morph_builder.hpp"
#include "mkdata/z_lines.hpp"

namespace brax {

using namespace art;

namespace {

constexpr int kFrames = kLetterR.frames, kLines = kLetterR.lines, kDrawn = kLetterRLinesDrawn;

std::vector<Contour> LetterR() {
  return {{{214, 44},
           {280, 44},
           {302, 66},
           {302, 100},
           {284, 118},
           {306, 200},
           {278, 200},
           {258, 124},
           {242, 124},
           {242, 200},
           {214, 200}},
          {{242, 68}, {270, 68}, {276, 74}, {276, 94}, {270, 100}, {242, 100}}};
}

// Line l of a wheel of kDrawn spokes about `centre`.
Segment Spoke(Point centre, int l, double radius, double length, double phase) {
  const double a = phase + 2 * kPi * l / kDrawn;
  return SegmentAt({centre.x + radius * Cos(a), centre.y + radius * Sin(a)}, length, a);
}

}  // namespace

LineAnimation MakeLetterR() {
  const std::vector<Contour> r = LetterR();
  std::vector<Segment> rest = OutlineLines(r);
  const std::vector<Segment> hatch = HatchLines(r, kDrawn - static_cast<int>(rest.size()), kPi / 4);
  rest.insert(rest.end(), hatch.begin(), hatch.end());
  const std::vector<Segment> z = ZRestLines();
  const Point centre = Centre(r);

  std::vector<Segment> wheel, turned;
  for (int l = 0; l < kDrawn; ++l) {
    wheel.push_back(Spoke(centre, l, 40, 22, 0));
    turned.push_back(Spoke(centre, l, 40, 22, kPi));
  }
  // The Z's lines go to the nearest spokes, the spokes to the R's lines.
  const std::vector<int> spoke_of_z = PairByAngle(wheel, z, centre);
  const std::vector<int> spoke_to_r = PairByAngle(turned, rest, centre);
  std::vector<int> r_of_spoke(kDrawn);
  for (int l = 0; l < kDrawn; ++l) r_of_spoke[spoke_to_r[l]] = l;
  const std::vector<double> loosen = SweepOrder(z, kPi / 2);
  const std::vector<double> settle = SweepOrder(rest, -kPi / 2);

  Leg out;
  out.orbit = true;
  out.pivot = centre;
  Leg around = out;
  around.orbit_turns = 0.5;
  around.spin_turns = 0.5;

  std::vector<Track> tracks;
  for (int l = 0; l < kDrawn; ++l) {
    const int w = spoke_of_z[l];
    const int target = r_of_spoke[w];
    // Loosened one after another, the lines turn together as a wheel.
    const double leave = 0.03 + 0.12 * loosen[l], land = 0.66 + 0.08 * settle[target];
    tracks.push_back({{0, z[l], {}},
                      {leave, z[l], {}},
                      {0.36, wheel[w], out},
                      {0.64, turned[w], around},
                      {land, turned[w], {}},
                      {land + 0.25, rest[target], out},
                      {1, rest[target], {}}});
  }
  // Lines stored but never drawn repeat the last drawn one.
  while (tracks.size() < static_cast<std::size_t>(kLines)) tracks.push_back(tracks.back());
  return BuildLineMorph(kFrames, tracks, [](int f) { return UpwardTime(f, kFrames); });
}

}  // namespace brax
