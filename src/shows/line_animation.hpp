#pragma once

#include <string_view>

#include "files/data_contract.hpp"
#include "files/line_set.hpp"
#include "game/game.hpp"

namespace brax {

// Reads one coordinate file into one array of an already created animation.
// A short file leaves the rest at 0; a long one is read only as far as the
// array holds.
void LoadCoordinates(Game& game, std::string_view name, LineAnimation& animation,
                     CoordinateArray array);
// Creates the set's arrays and loads its four files in order.
void LoadLineSet(Game& game, const LineSet& set, LineAnimation& animation);

// Lines 0..lines-1 of frame f on the active page.
void DrawFrameLines(Game& game, const LineAnimation& animation, int f, int lines, int colour);
// One frame: background (page 2) to the work page 1, the lines, then page 1
// on view in one copy so no half-drawn frame is ever seen.
void ComposeFrame(Game& game, const LineAnimation& animation, int f, int lines, int colour);

}  // namespace brax
