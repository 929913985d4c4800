#pragma once

#include "game/game.hpp"

namespace brax {

// Opening, K animation and credits, over and over, until a key ends one of
// them; H (either case) shows the high-score table first. Returns with the
// tick off, in mode 7, or in mode 12 after the table.
void PlayIntro(Game& game);

// After each step: false to go on; true to leave the intro (after the
// high-score table when the key was H).
bool IntroKeyDecision(Game& game);

}  // namespace brax
