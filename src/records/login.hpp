#pragma once

#include "game/game.hpp"

namespace brax {

// Who is playing: sets AccountNumber, PlayerName and Money from the accounts
// file, registering a name it does not know. Quitting here ends the program.
void Login(Game& game);

}  // namespace brax
