/*
 * Draws one random entry from the matching table and puts its text on the message screen.
 */
#include "table/taunts.hpp"

#include "game/message_screen.hpp"
#include "game/random_int.hpp"

namespace brax {

void LoseTaunt(Game& game) { ShowMessage(game, LoseTaunts[RandomInt(game, LoseTauntCount)]); }

void WinTaunt(Game& game) { ShowMessage(game, WinTaunts[RandomInt(game, WinTauntCount)]); }

}  // namespace brax
