#pragma once

#include <string>

#include "game/game.hpp"

namespace brax {

// After the login: how many days since the last save, the instructions for a
// player who never saved, or nothing for one who saved earlier today.
void WelcomeScreen(Game& game);

// The welcome-back notice for a count of days (sign dropped).
std::string WelcomeBackText(double days);

}  // namespace brax
