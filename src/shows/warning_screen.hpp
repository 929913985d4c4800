#pragma once

#include "table/game.hpp"

namespace brax {

// The content warning: the picture from "Warning.grf" blinks until a key, then
// a page of text waits for a fresh key. Leaves mode 12 (ScreenMode 12) with
// the default palette and text colour 15.
void ShowWarning(Game& game);

// 17,101 words: the most of "Warning.grf" that is ever read.
inline constexpr std::size_t kWarningPictureBytes = 34202;
// Each half of a blink cycle.
inline constexpr float kBlinkHalfSeconds = 0.25f;

}  // namespace brax
