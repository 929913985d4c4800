#pragma once

#include <array>
#include <string_view>

#include "screen/screen_ops.hpp"

namespace brax {

// The line font of the titles: one draw string per character code 0..128.
// Each glyph starts and ends on the baseline; an empty entry takes no room.
const std::array<std::string_view, 129>& VectorFont();

// Draws the prefix (start point, scale, colour, maybe an angle), then each
// character's glyph, each continuing where the last one stopped.
void DrawTitle(ScreenOps& screen, std::string_view text, std::string_view prefix);

}  // namespace brax
