/*
 * Runs the tick handlers that watch for a key or put up a notice during a long load. The handlers
 * hold a reference to the game, so it must outlive the ticking.
 */
#include "shows/tick_watch.hpp"

namespace brax {

void KeyWatch(Game& game) {
  // Each tick replaces the previous key, and a tick without one clears the request again.
  game.intro.IntroKey = game.screen.ReadKey();
  game.intro.SkipRequested = ToFlag(!game.intro.IntroKey.empty());
}

void LoadWatch(Game& game) {
  ScreenOps& screen = game.screen;
  // Saves the picture without the notice for EndLoading to put back.
  screen.CopyPage(0, 2);
  screen.SetScreen(7, 0, 0);
  screen.MoveCursor(23, 13);
  screen.SetTextColour(1);
  screen.PrintText("Please Wait...", Ending::LineEnd);
  game.intro.WaitNoticeShown = kTrue;
  screen.SetScreen(7, 1, 0);
  // Once is enough: the notice stays until the loading ends.
  screen.TickOff();
}

void ArmKeyWatch(Game& game) {
  game.screen.SetTickHandler([&game] { KeyWatch(game); });
  game.screen.TickOn();
}

void BeginLoading(Game& game) {
  game.screen.CopyPage(0, 2);
  game.intro.WaitNoticeShown = kFalse;
  game.screen.SetTickHandler([&game] { LoadWatch(game); });
  game.screen.TickOn();
}

void EndLoading(Game& game) {
  if (game.intro.WaitNoticeShown == kTrue) game.screen.CopyPage(2, 0);
  game.screen.TickOff();
}

}  // namespace brax
