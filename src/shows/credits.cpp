/*
 * Shows the credits over the current picture until kCreditsSeconds have passed or a skip is
 * requested. The text is composed on page 1 and copied to page 0 in one step, so it does not
 * appear line by line.
 */
#include "shows/credits.hpp"

#include "screen/print_at.hpp"
#include "shows/tick_watch.hpp"

namespace brax {

void ShowCredits(Game& game) {
  ScreenOps& screen = game.screen;
  const CreditSettings& credits = game.credits;
  // Written over the picture on view, out of sight on page 1.
  screen.CopyPage(0, 1);
  screen.SetTextColour(1);
  PrintAt(screen, 1, 12, "Brax's BlackJack");
  PrintAt(screen, 3, 9, "July - September 1991");
  screen.MoveCursor(9, 5);
  screen.PrintText({PrintItem{std::string_view("Programmed by: ")},
                    PrintItem{std::string_view(credits.AuthorName)}},
                   Ending::LineEnd);
  PrintAt(screen, 11, 13, "Contributors:");
  PrintAt(screen, 13, 14, credits.ContributorName1);
  PrintAt(screen, 15, 13, credits.ContributorName2);
  PrintAt(screen, 17, 12, credits.ContributorName3);
  screen.CopyPage(1, 0);
  // The skip test runs before each wait, so it can end the credits at once.
  screen.WaitClockPassed(kCreditsSeconds, [&game] { return SkipRequested(game); });
  // Switched off however the wait ended.
  screen.TickOff();
}

}  // namespace brax
