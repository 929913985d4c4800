/*
 * Runs one hand from bet to settlement. The bet is taken first because the table prints it and
 * needs the mode 8 that betting ends in. The player's turn then ends at 21 or more, on S, with a
 * full hand, or on a save, which skips the settlement.
 */
#include "table/hand_play.hpp"

#include "files/upper_case.hpp"
#include "records/accounts.hpp"
#include "screen/print_at.hpp"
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
  PrintAt(screen, 15, 1, "Saving...");
  // The bet has not been taken off Money yet, so leaving here costs the player nothing. The
  // request is set whether or not the save succeeds.
  game.account_saved = SaveAccount(game, game.state.AccountNumber, game.state.Money);
  game.state.SaveRequested = kTrue;
}

// Keys other than H, S, the space bar and Esc are passed over.
char ReadDecision(Game& game) {
  for (;;) {
    const char key = ReadPlayKey(game);
    if (key == 'H' || key == 'S' || key == ' ' || key == kEsc) return key;
  }
}

}  // namespace

char ReadPlayKey(Game& game) {
  const char c = UpperKey(game.screen.WaitKeyChar());
  if (c == 'Q') throw ProgramEnd{EndReason::QuickQuit, ""};
  return c;
}

void PlayHand(Game& game) {
  ScreenOps& screen = game.screen;
  GameState& state = game.state;
  TakeBet(game);
  DrawTable(game);
  // The counts are also the next free slots, so they must be zero before dealing.
  state.DealerCount = 0;
  state.PlayerCount = 0;
  DealOpeningCards(game);
  UpdatePlayerTotal(game);
  PrintAt(screen, 23, 60, "Press Esc to save.");

  // A hand full at eleven cards ends the turn as if the player stayed.
  char key = 0;
  // An ace and a king already make 21, so no key is asked for.
  while (state.PlayerTotal < 21 && key != 'S' && state.SaveRequested == kFalse &&
         state.PlayerCount < kHandSlots) {
    PrintAt(screen, 19, 60, "Hit or Stay(H/S)?");
    key = ReadDecision(game);
    PrintAt(screen, 19, 60, "                 ");
    if (key == kEsc) {
      SaveAndLeave(game);
    } else if (key == 'H' || key == ' ') {
      DealToPlayer(game);
      UpdatePlayerTotal(game);
    }
  }
  if (state.SaveRequested == kTrue) return;
  screen.Pause(2);
  SettleHand(game);
}

}  // namespace brax
