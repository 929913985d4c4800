#pragma once

#include "files/data_contract.hpp"
#include "game/game.hpp"

namespace brax {

// Returns when every file is there; otherwise names the first missing one on
// the start-up screen and ends the program.
void CheckRequiredFiles(Game& game);

}  // namespace brax
