#pragma once

#include <functional>
#include <vector>

#include "mkdata/data_files.hpp"
#include "mkdata/line_motion.hpp"

namespace brax::art {

// Fills an animation from one track per line; `time_of_frame` maps a frame
// number to the playing time 0..1 of the tracks.
LineAnimation BuildLineMorph(int frames, const std::vector<Track>& tracks,
                             const std::function<double(int)>& time_of_frame);

// Playing time of frame f when a set of `frames` frames plays upward / downward.
double UpwardTime(int frame, int frames);
double DownwardTime(int frame, int frames);

// A starting delay 0..1 per line that sweeps across the picture in the given
// direction (radians), so that neighbours move one after another.
std::vector<double> SweepOrder(const std::vector<Segment>& lines, double direction);

// For each line of `to`, the line of `from` (as many) it should come from:
// both sorted by the angle of their middles about `pivot` and matched with the
// rotation of that order that moves the lines least.
std::vector<int> PairByAngle(const std::vector<Segment>& from, const std::vector<Segment>& to,
                             Point pivot);

Point MiddleOf(const Segment& s);

}  // namespace brax::art
