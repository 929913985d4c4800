#pragma once

#include <vector>

#include "mkdata/letter_lines.hpp"

namespace brax::art {

// The Z's outline, and the 30 lines it rests as: the R starts from them.
std::vector<Contour> LetterZ();
std::vector<Segment> ZRestLines();

}  // namespace brax::art
