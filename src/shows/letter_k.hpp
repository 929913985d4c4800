#pragma once

#include "game/game.hpp"

namespace brax {

// The K animation over whatever page 0 shows: backward, a hold on frame 0,
// forward, then its last frame wiped in black. Run to its end it leaves the
// key watch ticking for the credits; a key ends it with the tick off and the
// key in game.intro.IntroKey.
void PlayLetterK(Game& game);

// How long frame 0 stands between the two passes.
inline constexpr float kLetterKHoldSeconds = 4.0f;

}  // namespace brax
