#include "table/hand_play.hpp"

#include "records/accounts.hpp"
#include "screen/upper_case.hpp"
#include "table/betting_table.hpp"
#include "table/dealing.hpp"
#include "table/hand_value.hpp"
#include "table/settlement.hpp"
#include "table/table_screen.hpp"

namespace brax {
namespace {

constexpr char kEsc = 27;

void SaveAndLeave(Game& game) {
  ScreenOps& screen = game.screen;
  screen.ChangeMode(12);
  screen.MoveCursor(15, 1);
  screen.PrintText("Saving...", Ending::LineEnd);
  SaveAccount(game, game.state.AccountNumber, game.state.Money);
  game.state.SaveRequested = -1;
}

// Keys other than H, S, the space bar and Esc are passed over.
std::string ReadDecision(Game& game) {
  for (;;) {
    std::string key = ReadPlayKey(game);
    if (key == "H" || key == "S" || key == " " || key == std::string(1, kEsc)) return key;
  }
}

}  // namespace

std::string ReadPlayKey(Game& game) {
  const char c = UpperKey(game.screen.WaitKeyChar());
  if (c == 'Q') throw ProgramEnd{EndReason::QuickQuit, ""};
  return std::string(1, c);
}

void PlayHand(Game& game) {
  ScreenOps& screen = game.screen;
  GameState& state = game.state;
  TakeBet(game);
  DrawTable(game);
  state.DealerCount = 0;
  state.PlayerCount = 0;
  DealOpeningCards(game);
  UpdatePlayerTotal(game);
  screen.MoveCursor(23, 60);
  screen.PrintText("Press Esc to save.", Ending::LineEnd);

  // A hand full at eleven cards ends the turn as if the player stayed.
  std::string key;
  while (state.PlayerTotal < 21 && key != "S" && state.SaveRequested == 0 &&
         state.PlayerCount < kHandSlots) {
    screen.MoveCursor(19, 60);
    screen.PrintText("Hit or Stay(H/S)?", Ending::LineEnd);
    key = ReadDecision(game);
    screen.MoveCursor(19, 60);
    screen.PrintText("                 ", Ending::LineEnd);
    if (key == std::string(1, kEsc)) {
      SaveAndLeave(game);
    } else if (key == "H" || key == " ") {
      DealToPlayer(game);
      UpdatePlayerTotal(game);
    }
  }
  if (state.SaveRequested == -1) return;
  screen.Pause(2);
  SettleHand(game);
}

}  // namespace brax
