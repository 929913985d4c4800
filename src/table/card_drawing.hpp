#pragma once

#include <cstdint>

#include "game/game.hpp"

namespace brax {

// Draws one card on the active page of mode 8. (x, y) is the bottom-left corner
// of the white face, which reaches 100 pixels right and 70 up; a face-up flag of
// 0 draws the plain back, any other value the marks.
void DrawCard(Game& game, std::int16_t x, std::int16_t y, std::int16_t rank, std::int16_t suit,
              Flag face_up);

}  // namespace brax
