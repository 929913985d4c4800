#pragma once

#include "files/data_contract.hpp"
#include "game/game.hpp"

namespace brax {

// Returns when every file is there and can be read; otherwise names the first
// one that is missing (or empty) or unreadable on the start-up screen and ends
// the program.
void CheckRequiredFiles(Game& game);

}  // namespace brax
