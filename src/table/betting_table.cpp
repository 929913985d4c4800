#include "table/betting_table.hpp"

#include <string>

#include "screen/print_at.hpp"
#include "screen/vector_font.hpp"
#include "table/bet_number.hpp"
#include "table/money.hpp"

namespace brax {
namespace {

bool ValidBet(double bet, double money, double minimum) {
  return bet > 0 && bet >= minimum && bet <= money;
}

// Draws the first complaint that fits the bet, in colour 4 kept black until
// the glow lights it.
void DrawRefusal(ScreenOps& screen, double bet, double money, double minimum) {
  if (bet == 0) {
    DrawTitle(screen, "SORRY DEX YOU HAVE TO BET", "S12ta5bm60,300c4");
  } else if (bet > money) {
    DrawTitle(screen, "YOU DONT HAVE THAT MUCH IDIOT", "S12TA5BM20,310C4");
  } else if (bet < 0) {
    DrawTitle(screen, "BRAX DOES NOT ALLOW THOSE KIND OF BETS", "S8TA5BM40,310C4");
  } else if (bet < minimum) {
    DrawTitle(screen, "THERES A MINIMUM SCUMBAG", "S12ta5bm100,310c4");
  }
}

// The complaint glows in falling blue until a key, which is taken. The pace is
// fixed: one paced keyboard poll per pass, one level step every 15 passes.
void GlowUntilKey(ScreenOps& screen, int& pass) {
  int level = 63;
  for (;;) {
    screen.PacePoll();
    pass = (pass + 1) % 15;
    if (pass == 14) {
      level = level == 0 ? 63 : level - 1;
      screen.SetPaletteEntry(4, static_cast<long>(level) * 65536L);
    }
    if (!screen.ReadKey().empty()) return;
  }
}

void Refuse(ScreenOps& screen, double bet, double money, double minimum, int& pass) {
  screen.SetPaletteEntry(4, 0);
  DrawRefusal(screen, bet, money, minimum);
  GlowUntilKey(screen, pass);
  // Clears the complaint and the typed line; attribute 4 keeps its last blue.
  screen.DrawLine(0, 320, 639, 225, 0, LineKind::FilledBox);
}

void BettingTheFarm(ScreenOps& screen) {
  screen.ClearScreen();
  PrintAt(screen, 5, 30, "Betting the farm, huh?");
  PrintAt(screen, 7, 30, "Brax likes that...");
  screen.WaitForKey();
}

}  // namespace

std::int32_t MinimumBet(std::int32_t money) {
  const std::int64_t product = static_cast<std::int64_t>(money) * 13421773;
  std::int64_t quotient = product / 268435456;
  if (product % 268435456 != 0 && product < 0) --quotient;
  return static_cast<std::int32_t>(quotient);
}

void TakeBet(Game& game) {
  ScreenOps& screen = game.screen;
  GameState& state = game.state;
  screen.ChangeMode(12);
  screen.ClearScreen();
  DrawTitle(screen, "BETTING TABLE", "BM180,70S12C12TA5");

  PrintAt(screen, 12, 20, "All right Dex. How much do you want to bet?");
  PrintAt(screen, 13, 20, "You have ", Ending::Stay);
  PrintMoney(game, state.Money);
  screen.PrintText(" dollars.", Ending::LineEnd);

  const std::int32_t minimum = MinimumBet(state.Money);
  PrintAt(screen, 14, 20, "The minimum bet is ", Ending::Stay);
  PrintMoney(game, minimum);
  screen.PrintText(" dollars.", Ending::LineEnd);

  // Compared as the typed amount rounded to single precision against the exact
  // money, so above 2^24 dollars typing the money itself may not match it.
  const double money = state.Money;
  int pass = 0;  // the glow's pass count runs on from one refusal to the next
  for (;;) {
    screen.MoveCursor(15, 20);
    // Keys pressed before the prompt never land in the typed line.
    while (!screen.ReadKey().empty()) {
    }
    const std::string line = screen.ReadLine("> ");
    state.Bet = ReadBetNumber(line);
    const double bet = state.Bet;
    if (!ValidBet(bet, money, minimum)) {
      Refuse(screen, bet, money, minimum, pass);
      continue;
    }
    if (bet == money) BettingTheFarm(screen);
    break;
  }
  screen.ChangeMode(8);
}

}  // namespace brax
