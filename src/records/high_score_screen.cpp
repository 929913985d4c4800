#include <string>

#include "files/text_field.hpp"
#include "records/high_score_file.hpp"
#include "records/high_scores.hpp"
#include "screen/print_at.hpp"
#include "screen/vector_font.hpp"

namespace brax {
namespace {

// Colour 11 (the top name) fades to black and back until a key is pressed.
// One pass per poll slice, so the level moves at a fixed pace.
void PulseTopName(ScreenOps& screen) {
  int level = 63, count = 0, step = -1;
  for (;;) {
    count = (count + 1) % 20;
    if (count == 19) {
      screen.SetPaletteEntry(11, level);
      level += step;
      // Past either end the step turns and is taken back: 0 goes to -1, then to 0 again, so no
      // level outside 0 to 63 reaches the palette.
      if (level < 0 || level > 63) {
        step = -step;
        level += step;
      }
    }
    if (!screen.ReadKey().empty()) return;
    screen.PacePoll();
  }
}

}  // namespace

void ShowHighScores(Game& game) {
  ScreenOps& screen = game.screen;
  screen.ChangeMode(12);
  screen.SetPaletteEntry(15, 50);
  DrawTitle(screen, "THE GOOD PLAYERS", "Bm80,50s16c14");
  DrawTitle(screen, "NAME                MONEY         PLAYS", "Bm55,100s8c15");
  screen.DrawLine(55, 105, 605, 105, 15);
  screen.SetPaletteEntry(11, 63);
  for (int i = 1; i <= 10; ++i) screen.SetPaletteEntry(i, 63 - 3 * i);

  HighScoreTable table = HighScoreTable::Load(game);
  if (table.empty && table.complete) {
    // Seeded under the lock, unless another game has done it meanwhile.
    bool locked = false;
    ChangeHighScores(game, [&](HighScoreTable& fresh) {
      locked = true;
      const bool seeded = fresh.empty;
      if (seeded) SeedHighScores(game, fresh);
      table = fresh;
      return seeded;
    });
    // Shown all the same when the board cannot be written now.
    if (!locked && table.empty) SeedHighScores(game, table);
  }
  for (int i = 1; i <= kHighScoreRows; ++i) {
    const HighScoreRecord& row = table.rows[i - 1];
    const int text_row = 2 * i + 7;
    screen.SetTextColour(i);
    screen.MoveCursor(text_row, 2);
    screen.PrintPicture("##.", i, Ending::LineEnd);

    const std::string name = FieldToText(UpperCase(row.Name));
    std::string prefix = "Bm35," + ScreenOps::DecimalText(32 * i + 107);
    prefix += i == 1 ? std::string("s8c11") : "s8c" + ScreenOps::DecimalText(i);
    DrawTitle(screen, name, prefix);

    screen.MoveCursor(text_row, 43);
    screen.PrintPicture("$###,###", row.Money, Ending::LineEnd);
    screen.MoveCursor(text_row, 70);
    screen.PrintPicture("#,###", row.Plays, Ending::LineEnd);
  }

  screen.SetTextColour(14);
  PrintAt(screen, 30, 26, "Press any key to continue...", Ending::Stay);
  PulseTopName(screen);

  screen.ClearScreen();
  screen.SetTextColour(15);
  screen.ResetPalette();
}

}  // namespace brax
