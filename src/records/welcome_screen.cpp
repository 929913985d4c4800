/*
 * Picks what a player sees after the login by comparing today's day number with the one in the
 * account: nothing more when they match, a notice with the days between when another day is on
 * record, and the two instruction pages when none is.
 */
#include "records/welcome_screen.hpp"

#include <cmath>
#include <cstdio>

#include "game/message_screen.hpp"
#include "records/accounts.hpp"
#include "records/day_number.hpp"
#include "records/instructions.hpp"
#include "screen/print_at.hpp"
#include "screen/vector_font.hpp"

namespace brax {
namespace {

void ShowInstructions(ScreenOps& screen) {
  DrawTitle(screen, "WELCOME TO BRAXS BLACKJACK", "BM120,30S8C14");
  screen.SetTextColour(14);
  screen.MoveCursor(kInstructionsFirstRow, 1);
  for (std::string_view line : kInstructionsPage1) screen.PrintText(line, Ending::LineEnd);
  PrintAt(screen, 30, 3, "Press any key to continue...", Ending::Stay);
  screen.WaitForKey();

  screen.ClearScreen();
  for (std::string_view line : kInstructionsPage2) screen.PrintText(line, Ending::LineEnd);
  screen.WaitForKey();
}

}  // namespace

std::string WelcomeBackText(double days) {
  // Whole numbers, no sign (a clock set back counts the days all the same).
  char count[64];
  std::snprintf(count, sizeof count, "%.0f", std::fabs(days));
  return std::string("Brax Welcomes You Back! The Last Time You Played This Game Was ") + count +
         " Day(s) Ago. Press Any Key To Play...";
}

void WelcomeScreen(Game& game) {
  ScreenOps& screen = game.screen;
  screen.ChangeMode(12);
  // A missing or damaged account reads as zero bytes: a player never saved.
  float last_day = ReadAccount(game, game.state.AccountNumber).LastDay;
  // NaN equals nothing, not even zero, and would reach the notice; as zero it leads to the
  // instructions.
  if (!std::isfinite(last_day)) last_day = 0.0f;
  const float today = TodayNumber(game);
  // A day number such as 2,451,545 (1 January 2000) is below 2^24, where a float holds whole
  // numbers exactly, so equal days compare equal.
  if (today == last_day) return;
  if (last_day != 0.0f) {
    ShowMessage(game, WelcomeBackText(static_cast<double>(today) - last_day));
    return;
  }
  ShowInstructions(screen);
}

}  // namespace brax
