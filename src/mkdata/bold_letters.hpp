#pragma once

#include <string_view>
#include <vector>

#include "mkdata/line_motion.hpp"

namespace brax::art {

// Big filled letters for the pictures, built from thick pen strokes. Letter
// units: the capital height is 1, y runs down from the cap line (0) to the
// baseline (1); strokes are kStroke wide. Only the letters the pictures use.
inline constexpr double kStroke = 0.26;

struct Stroke {
  Point a, b;
  bool square = false;  // square ends reaching half the width past a and b
};

struct Lettering {
  std::vector<Stroke> strokes;
  double width = 0;         // from x = 0 to the right edge of the last letter
  double weight = kStroke;  // the width the strokes are drawn with
};

// Lays out upper-case letters and blanks, the letters' insides squeezed
// sideways by `condense` (the strokes keep their width). Throws
// std::invalid_argument for a character it has no letter for.
Lettering LayOut(std::string_view text, double condense, double gap, double blank);

// The squeeze that makes the text `width` letter units wide (at most 1).
double CondenseToFit(std::string_view text, double gap, double blank, double width);

// Whether a point in letter units lies on the lettering.
bool Inside(const Lettering& lettering, Point p);

}  // namespace brax::art
