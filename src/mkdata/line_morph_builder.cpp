/*
 * Turns keyframed tracks into stored line endpoints, and supplies the timing and matching used to
 * plan those tracks. A caller pairs its starting lines with its target lines, may stagger them by
 * a sweep, then hands over one track per line to be sampled frame by frame. The pairs are plain
 * indices into the caller's own vectors.
 */
#include "mkdata/line_morph_builder.hpp"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "mkdata/art_math.hpp"

namespace brax::art {

LineAnimation BuildLineMorph(int frames, const std::vector<Track>& tracks,
                             const std::function<double(int)>& time_of_frame) {
  for (const Track& track : tracks) {
    // Playing times run over 0..1, so a track needs a key at both ends; the strict comparison
    // below also bars two keys at the same time, which would make a leg of no duration.
    if (track.front().time != 0 || track.back().time != 1) throw std::logic_error("track not 0..1");
    for (std::size_t i = 1; i < track.size(); ++i) {
      if (!(track[i - 1].time < track[i].time)) throw std::logic_error("track keys out of order");
    }
  }
  LineAnimation set;
  set.Create(frames, static_cast<int>(tracks.size()));
  for (int l = 0; l < set.L; ++l) {
    for (int f = 0; f < frames; ++f) {
      const Segment s = Evaluate(tracks[static_cast<std::size_t>(l)], time_of_frame(f));
      const std::size_t i = set.Index(f, l);
      set.XS[i] = PixelX(s.a);
      set.YS[i] = PixelY(s.a);
      set.XE[i] = PixelX(s.b);
      set.YE[i] = PixelY(s.b);
    }
  }
  return set;
}

double UpwardTime(int frame, int frames) { return static_cast<double>(frame) / (frames - 1); }

double DownwardTime(int frame, int frames) {
  return static_cast<double>(frames - 1 - frame) / (frames - 1);
}

std::vector<double> SweepOrder(const std::vector<Segment>& lines, double direction) {
  const Point d{Cos(direction), Sin(direction)};
  std::vector<double> along;
  along.reserve(lines.size());
  for (const Segment& s : lines)
    along.push_back(((s.a.x + s.b.x) * d.x + (s.a.y + s.b.y) * d.y) / 2);
  const auto [low, high] = std::minmax_element(along.begin(), along.end());
  const double span = *high - *low;
  std::vector<double> out;
  out.reserve(along.size());
  // Middles at 10, 20 and 50 along the direction give 0, 0.25 and 1; if they all coincide the span
  // is 0 and each line gets 0 instead of a division by zero.
  for (double a : along) out.push_back(span > 0 ? (a - *low) / span : 0);
  return out;
}

Point MiddleOf(const Segment& s) { return {(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2}; }

std::vector<int> PairByAngle(const std::vector<Segment>& from, const std::vector<Segment>& to,
                             Point pivot) {
  auto by_angle = [&](const std::vector<Segment>& lines) {
    std::vector<double> angle;
    for (const Segment& s : lines) {
      const Point m = MiddleOf(s);
      angle.push_back(Atan2(m.y - pivot.y, m.x - pivot.x));
    }
    std::vector<int> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return angle[a] < angle[b]; });
    return order;
  };
  const std::vector<int> f = by_angle(from), t = by_angle(to);
  const std::size_t n = to.size();
  std::size_t best_shift = 0;
  double best = 1e300;
  // Angles wrap round, so the two sorted lists may begin at different places on the circle; each
  // shift is tried and the least sum of squared distances wins, the smallest shift on a tie.
  for (std::size_t shift = 0; shift < n; ++shift) {
    double cost = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const Point a = MiddleOf(from[f[(i + shift) % n]]), b = MiddleOf(to[t[i]]);
      cost += (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    }
    if (cost < best) {
      best = cost;
      best_shift = shift;
    }
  }
  std::vector<int> out(n);
  // With f = {2, 0, 1}, t = {1, 2, 0} and a shift of 1, out is {2, 0, 1}. Each source index
  // appears once, so a caller can invert the result.
  for (std::size_t i = 0; i < n; ++i) out[t[i]] = f[(i + best_shift) % n];
  return out;
}

}  // namespace brax::art
