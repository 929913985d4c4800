/*
 * Paints the empty table and resets the card places, which dealing moves 20 pixels right per card.
 */
#include "table/table_screen.hpp"

#include "screen/print_at.hpp"
#include "table/money.hpp"

namespace brax {

void DrawTable(Game& game) {
  ScreenOps& screen = game.screen;
  GameState& state = game.state;
  screen.ClearScreen();

  screen.DrawLine(0, 0, 639, 3, 14, LineKind::FilledBox);
  screen.DrawLine(0, 0, 5, 199, 14, LineKind::FilledBox);
  screen.DrawLine(0, 196, 639, 199, 14, LineKind::FilledBox);
  screen.DrawLine(634, 0, 639, 199, 14, LineKind::FilledBox);
  screen.DrawLine(439, 0, 444, 199, 14, LineKind::FilledBox);
  screen.DrawLine(0, 100, 639, 103, 14, LineKind::FilledBox);

  PrintAt(screen, 2, 64, "Computer");
  PrintAt(screen, 14, 66, "You");

  PrintAt(screen, 16, 60, "Money:", Ending::Stay);
  PrintMoney(game, state.Money);
  PrintAt(screen, 17, 60, "Bet:", Ending::Stay);
  // Bet may hold a fraction, which is rounded for display only: 2.5 shows as 2.
  PrintMoney(game, RoundMoney(state.Bet));

  // Faces reach 70 up, so the dealer's span 15 to 85 and the player's 115 to 185, clear of the bar
  // at 100.
  state.DealerX = 20;
  state.DealerY = 85;
  state.PlayerX = 20;
  state.PlayerY = 185;
}

}  // namespace brax
