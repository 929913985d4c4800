// The K: 53 lines that stand as an outlined, hatched K at frame 0, right of
// the P the opening leaves standing, and open into a string-art star at
// frame 150.

#include "mkdata/art_math.hpp"
#include "mkdata/data_files.hpp"
#include "mkdata/letter_lines.hpp"
#include "mkdata/line_morph_builder.hpp"

namespace brax {

using namespace art;

namespace {

constexpr int kFrames = kLetterK.frames, kLines = kLetterK.lines;
// The star of frame 150: chords of a circle, each skipping kSkip points. It
// stays clear of the P on the left, since its black erase is left behind.
constexpr Point kStarCentre{170, 100 * kMode7RowHeight};
constexpr double kStarRadius = 48;
constexpr int kSkip = 19;

std::vector<Contour> LetterK() {
  return {{{124, 30},
           {154, 30},
           {154, 98},
           {192, 30},
           {226, 30},
           {178, 116},
           {226, 206},
           {190, 206},
           {154, 140},
           {154, 206},
           {124, 206}}};
}

std::vector<Segment> Star() {
  std::vector<Segment> out;
  for (int j = 0; j < kLines; ++j) {
    const double p0 = 2 * kPi * j / kLines - kPi / 2, p1 = 2 * kPi * (j + kSkip) / kLines - kPi / 2;
    out.push_back({{kStarCentre.x + kStarRadius * Cos(p0), kStarCentre.y + kStarRadius * Sin(p0)},
                   {kStarCentre.x + kStarRadius * Cos(p1), kStarCentre.y + kStarRadius * Sin(p1)}});
  }
  return out;
}

}  // namespace

LineAnimation MakeLetterK() {
  const std::vector<Contour> k = LetterK();
  std::vector<Segment> rest = OutlineLines(k);
  const std::vector<Segment> hatch =
      HatchLines(k, kLines - static_cast<int>(rest.size()), -kPi / 4);
  rest.insert(rest.end(), hatch.begin(), hatch.end());

  const std::vector<Segment> star = Star();
  const std::vector<int> from = PairByAngle(star, rest, Centre(k));
  // The K builds up from its foot to its top as it is played backwards.
  const std::vector<double> order = SweepOrder(rest, -kPi / 2);

  std::vector<Track> tracks;
  for (int l = 0; l < kLines; ++l) {
    const Segment start = AlignedTo(star[from[l]], rest[l]);
    const double leave = 0.04 + 0.26 * order[l];
    Leg leg;
    leg.orbit = true;
    leg.pivot = kStarCentre;
    tracks.push_back(
        {{0, start, {}}, {leave, start, {}}, {leave + 0.66, rest[l], leg}, {1, rest[l], {}}});
  }
  // Frame 150 is shown first and frame 0 rests: the tracks run backwards.
  return BuildLineMorph(kFrames, tracks, [](int f) { return DownwardTime(f, kFrames); });
}

}  // namespace brax
