#include "table/taunts.hpp"

#include "table/deck.hpp"
#include "table/message_screen.hpp"

namespace brax {

void LoseTaunt(Game& game) { ShowMessage(game, LoseTaunts[RandomInt(game, LoseTauntCount)]); }

void WinTaunt(Game& game) { ShowMessage(game, WinTaunts[RandomInt(game, WinTauntCount)]); }

}  // namespace brax
