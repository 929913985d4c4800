// The Z: 30 lines that start as a spark in the middle of the screen, burst
// outwards with the spokes of the opening, then sweep right into an outlined,
// hatched Z, where they rest from frame 144 (and where the R takes over).

#include "mkdata/art_math.hpp"
#include "mkdata/data_files.hpp"
#include "mkdata/letter_lines.hpp"
#include "mkdata/line_morph_builder.hpp"
#include "mkdata/z_lines.hpp"

namespace brax {

using namespace art;

namespace {

constexpr int kFrames = kLetterZ.frames, kLines = kLetterZ.lines;
constexpr Point kScreenCentre{160, 100 * kMode7RowHeight};

Segment Ray(int l, double radius, double length) {
  const double a = 2 * kPi * l / kLines;
  return SegmentAt({kScreenCentre.x + radius * Cos(a), kScreenCentre.y + radius * Sin(a)}, length,
                   a);
}

}  // namespace

namespace art {

std::vector<Contour> LetterZ() {
  return {{{214, 44},
           {302, 44},
           {302, 70},
           {248, 174},
           {302, 174},
           {302, 200},
           {214, 200},
           {214, 174},
           {268, 70},
           {214, 70}}};
}

std::vector<Segment> ZRestLines() {
  const std::vector<Contour> z = LetterZ();
  std::vector<Segment> lines = OutlineLines(z);
  const std::vector<Segment> hatch =
      HatchLines(z, kLines - static_cast<int>(lines.size()), kPi / 4);
  lines.insert(lines.end(), hatch.begin(), hatch.end());
  return lines;
}

}  // namespace art

LineAnimation MakeLetterZ() {
  const std::vector<Segment> rest = ZRestLines();
  std::vector<Segment> spark, ring;
  for (int l = 0; l < kLines; ++l) {
    spark.push_back(Ray(l, 3, 4));
    ring.push_back(Ray(l, l % 2 ? 78 : 96, 18));
  }
  const std::vector<int> from = PairByAngle(ring, rest, kScreenCentre);
  const std::vector<double> order = SweepOrder(rest, 0);

  Leg burst;
  burst.orbit = true;
  burst.pivot = kScreenCentre;
  burst.orbit_turns = 0.05;
  burst.spin_turns = 0.05;
  std::vector<Track> tracks;
  for (int l = 0; l < kLines; ++l) {
    const int r = from[l];
    const double leave = 0.3 + 0.16 * order[l];
    tracks.push_back({{0, spark[r], {}},
                      {0.26, ring[r], burst},
                      {leave, ring[r], {}},
                      {leave + 0.5, rest[l], {}},
                      {1, rest[l], {}}});
  }
  return BuildLineMorph(kFrames, tracks, [](int f) { return UpwardTime(f, kFrames); });
}

}  // namespace brax
