#pragma once

#include "game/game.hpp"

namespace brax {

// After an Esc save: enters or raises the player's row of BraxHigh.dat and,
// when the table changed, shows it.
void UpdateHighScores(Game& game);

// "THE GOOD PLAYERS": the table from the file, until a key is pressed.
void ShowHighScores(Game& game);

}  // namespace brax
