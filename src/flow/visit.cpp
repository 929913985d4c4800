/*
 * Runs the program from its start-up checks through one player visit after another. A visit logs
 * in, plays hands until the money is gone or a save is requested, then ends the program or returns
 * for the next visit. The steps hand their decisions on through the shared game state, and ending
 * means throwing ProgramEnd, the way out of RunGame's endless loop.
 */
#include "flow/visit.hpp"

#include "flow/required_files.hpp"
#include "game/yes_no.hpp"
#include "records/accounts.hpp"
#include "records/high_scores.hpp"
#include "records/login.hpp"
#include "records/welcome_screen.hpp"
#include "screen/print_at.hpp"
#include "shows/game_over_screen.hpp"
#include "shows/intro.hpp"
#include "shows/warning_screen.hpp"
#include "table/hand_play.hpp"

namespace brax {
namespace {

[[noreturn]] void EndDeclined(Game& game) {
  game.screen.ClearScreen();
  throw ProgramEnd{EndReason::Declined, ""};
}

}  // namespace

void AskContinue(Game& game) {
  ScreenOps& screen = game.screen;
  // No file is open here: every file operation closes its file before it returns.
  screen.ClearScreen();
  PrintAt(screen, 15, 20, "Would you like to continue playing(Y/N)?");
  const char key = WaitYesNo(screen);
  game.state.Answer = std::string(1, key);
  // Without this, N after a save would leave the flag at kTrue, and RunVisit's last test would
  // start another visit.
  if (key == 'N') game.state.SaveRequested = kFalse;
}

void RunVisit(Game& game) {
  GameState& state = game.state;
  state.Deck.CardsLeft = 0;
  state.SaveRequested = kFalse;
  // Reset so that an earlier visit's save can't trigger this visit's high-score update.
  game.account_saved = false;
  Login(game);
  WelcomeScreen(game);
  game.screen.ChangeMode(8);
  do {
    PlayHand(game);
  } while (state.Money > 0 && state.SaveRequested == kFalse);

  if (state.Money == 0) {
    game.screen.ClearScreen();
    ReleaseAccount(game, state.AccountNumber);
    ShowGameOver(game);
  }
  if (state.SaveRequested == kFalse) {
    if (state.Answer != "Y") EndDeclined(game);
    return;
  }
  if (game.account_saved) UpdateHighScores(game);
  AskContinue(game);
  if (state.Answer != "Y" && state.SaveRequested != kTrue) EndDeclined(game);
}

void RunGame(Game& game) {
  game.state = GameState{};
  CheckRequiredFiles(game);
  ShowWarning(game);
  PlayIntro(game);
  for (;;) RunVisit(game);
}

}  // namespace brax
