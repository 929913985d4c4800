#include "table/table_screen.hpp"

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

  screen.MoveCursor(2, 64);
  screen.PrintText("Computer", Ending::LineEnd);
  screen.MoveCursor(14, 66);
  screen.PrintText("You", Ending::LineEnd);

  screen.MoveCursor(16, 60);
  screen.PrintText("Money:", Ending::Stay);
  PrintMoney(game, state.Money);
  screen.MoveCursor(17, 60);
  screen.PrintText("Bet:", Ending::Stay);
  PrintMoney(game, RoundMoney(state.Bet));

  state.DealerX = 20;
  state.DealerY = 85;
  state.PlayerX = 20;
  state.PlayerY = 185;
}

}  // namespace brax
