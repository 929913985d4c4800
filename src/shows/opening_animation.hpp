#pragma once

#include "game/game.hpp"
#include "shows/line_animation.hpp"
#include "shows/star_field.hpp"

namespace brax {

// The first step of every intro pass: the prompt lines, P over drifting stars,
// a burst of spokes with Z, a shrinking disk and sparks as Z completes, then
// R. On return the tick is off and game.intro.IntroKey holds the key that
// ended it, or is empty when it ran to its end.
void PlayOpening(Game& game);

// Phase 1 on its own (the key watch armed, page 2 holding the prompt): 365
// passes, each showing the previous pass's picture, five with stars only,
// then P frames 359 down to 0; the stars turn at the pass that starts on
// f = 180. True when a key stopped it (the tick is then off).
bool PlayStarPhase(Game& game, const LineAnimation& letter_p, StarField& stars);

inline constexpr int kStarPasses = 365;
inline constexpr int kStarTurnFrame = 180;
inline constexpr int kLetterZLastFrame = 144;

}  // namespace brax
