#pragma once

#include "game/game.hpp"

namespace brax {

// One player's stay, from the login to the end-of-game decision. Returns only
// to start the next visit; every other way out ends the program.
void RunVisit(Game& game);

// "Would you like to continue playing(Y/N)?"; leaves "Y" or "N" in Answer.
void AskContinue(Game& game);

// The whole program: start-up, the warning, the intro, then visit after visit.
[[noreturn]] void RunGame(Game& game);

}  // namespace brax
