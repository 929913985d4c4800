// The P: 8 lines that fly in from beyond the screen's edges, circle the middle
// of the screen as a wheel and settle into a P on the left. Played
// from frame 359 down to 0; frames 0 and 1 (the one left standing) are alike.

#include "mkdata/art_math.hpp"
#include "mkdata/data_files.hpp"
#include "mkdata/line_morph_builder.hpp"

namespace brax {

using namespace art;

namespace {

constexpr int kFrames = kLetterP.frames, kLines = kLetterP.lines;
constexpr Point kScreenCentre{160, 100 * kMode7RowHeight};

// A P drawn with a pen: a hollow stem on a foot, the bowl's corners cut.
std::vector<Segment> LetterP() {
  const std::vector<Point> bowl{{26, 44}, {80, 44}, {100, 64}, {100, 98}, {80, 118}, {36, 118}};
  std::vector<Segment> out{{{26, 44}, {26, 200}}, {{36, 118}, {36, 200}}, {{16, 200}, {46, 200}}};
  for (std::size_t i = 0; i + 1 < bowl.size(); ++i) out.push_back({bowl[i], bowl[i + 1]});
  return out;
}

// Line l of a wheel about the screen's middle, pointing outwards.
Segment Spoke(int l, double radius, double length, double phase) {
  const double a = phase + 2 * kPi * l / kLines;
  return SegmentAt({kScreenCentre.x + radius * Cos(a), kScreenCentre.y + radius * Sin(a)}, length,
                   a);
}

}  // namespace

LineAnimation MakeLetterP() {
  const std::vector<Segment> rest = LetterP();
  std::vector<Segment> far, wheel, turned;
  for (int l = 0; l < kLines; ++l) {
    far.push_back(Spoke(l, 215, 60, -kPi / 2));
    wheel.push_back(Spoke(l, 42, 44, 0));
    turned.push_back(Spoke(l, 42, 44, kPi));
  }
  // Each line leaves the turned wheel from the spoke nearest its place.
  const std::vector<int> from = PairByAngle(turned, rest, kScreenCentre);

  Leg in;  // spiral inwards
  in.orbit = true;
  in.pivot = kScreenCentre;
  in.orbit_turns = 0.25;
  in.spin_turns = 0.25;
  Leg around = in;  // the wheel turns half round
  around.orbit_turns = 0.5;
  around.spin_turns = 0.5;
  const Leg out;  // and lets each line fly to its place

  std::vector<Track> tracks;
  for (int l = 0; l < kLines; ++l) {
    const int w = from[l];
    // The wheel turns as one; the lines leave it one after another.
    const double lag = 0.012 * w;
    const Segment start = far[w], spun = wheel[w], round = turned[w];
    tracks.push_back({{0, start, {}},
                      {0.34, spun, in},
                      {0.52, round, around},
                      {0.54 + lag, round, {}},
                      {0.88 + lag, rest[l], out},
                      {1, rest[l], {}}});
  }
  return BuildLineMorph(kFrames, tracks, [](int f) { return DownwardTime(f, kFrames); });
}

}  // namespace brax
