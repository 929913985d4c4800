#pragma once

#include "game/game.hpp"

namespace brax {

// Registers a new player with $500: sets PlayerName and AccountNumber. False
// (after telling the player) when the accounts file refused the new account.
bool CreateAccount(Game& game);

}  // namespace brax
