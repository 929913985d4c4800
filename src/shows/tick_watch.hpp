#pragma once

#include "game/game.hpp"

namespace brax {

// The two once-a-second handlers of the intro animations; at most one is
// installed at a time.

// Takes at most one key a tick, so keys typed after it stay for the next
// screen; a tick without a key clears the request again.
void KeyWatch(Game& game);
// Puts "Please Wait..." on the visible page once a loading runs past a second.
void LoadWatch(Game& game);

// Installs KeyWatch and starts the tick.
void ArmKeyWatch(Game& game);

// The loading protocol around a file set's loading: the background is kept on
// page 2 so that the notice, if it was shown, can be wiped afterwards.
void BeginLoading(Game& game);
void EndLoading(Game& game);

inline bool SkipRequested(const Game& game) { return game.intro.SkipRequested == kTrue; }

}  // namespace brax
