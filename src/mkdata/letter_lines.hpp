#pragma once

#include <vector>

#include "mkdata/line_motion.hpp"

namespace brax::art {

// A closed polygon; a letter is one or more (holes by the even-odd rule).
using Contour = std::vector<Point>;

// Every edge of the contours as one line, in order.
std::vector<Segment> OutlineLines(const std::vector<Contour>& contours);

// Exactly `count` parallel hatch lines across the inside of the contours, near
// the angle given (radians, y down), kept a little off the outline. Throws
// std::logic_error when no spacing near that angle gives the count.
std::vector<Segment> HatchLines(const std::vector<Contour>& contours, int count, double angle);

// The middle of the contours' bounding box.
Point Centre(const std::vector<Contour>& contours);

}  // namespace brax::art
