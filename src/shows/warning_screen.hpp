#pragma once

#include "game/game.hpp"

namespace brax {

// The content warning: the picture from "Warning.grf" blinks until a key, then
// a page of text waits for a fresh key. Leaves mode 12 (ScreenMode 12) with
// the default palette and text colour 15.
void ShowWarning(Game& game);

// Each half of a blink cycle.
inline constexpr float kBlinkHalfSeconds = 0.25f;

}  // namespace brax
